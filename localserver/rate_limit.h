#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace localserver {

/// Lets each key do something a few times at once and then at a steady rate: a bucket of `burst` tokens,
/// one back every `period_ms`.
class RateLimit {
public:
    RateLimit(int burst, std::uint64_t period_ms) : burst_(burst), period_ms_(period_ms) {}

    /// Takes a token for the key at `now`, in milliseconds, if one is left.
    bool Take(const std::string& key, std::uint64_t now);

private:
    struct Bucket {
        int tokens;
        std::uint64_t since;  ///< When the tokens were last counted.
    };

    int burst_;
    std::uint64_t period_ms_;
    std::map<std::string, Bucket> buckets_;
};

}  // namespace localserver
