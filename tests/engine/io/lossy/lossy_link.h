#pragma once

#include <chrono>
#include <random>
#include <vector>

namespace test {

/// Decides the fate of datagrams on a bad network. Differing delays reorder them.
struct LossyLink {
    double loss = 0.2;
    double duplication = 0.1;
    int max_delay_ms = 30;
    std::mt19937 random{1};

    /// When the copies of one datagram arrive: never, once or twice.
    std::vector<std::chrono::milliseconds> NextDelays() {
        std::vector<std::chrono::milliseconds> delays;
        if (std::bernoulli_distribution(loss)(random)) return delays;
        for (int copies = 1 + std::bernoulli_distribution(duplication)(random); copies > 0; --copies) {
            delays.emplace_back(std::uniform_int_distribution(0, max_delay_ms)(random));
        }
        return delays;
    }
};

}  // namespace test
