#include "engine/core/launch_resets.h"

#include <stdexcept>
#include <utility>

namespace engine {
namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

/// Built on first use, since registrations run while statics are being initialised.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

bool running = false;
bool remade = false;

/// Destructors that make again what they reach settle within a few rounds; more means a cycle.
constexpr int kMaxRounds = 8;

}  // namespace

bool LaunchResets::Add(std::string name, std::function<void()> reset) {
    Entries().push_back({std::move(name), std::move(reset)});
    return true;
}

void LaunchResets::RunAll() {
    if (running) throw std::logic_error("the reset list ran inside one of its own resets");
    running = true;
    try {
        for (int round = 0;; ++round) {
            if (round == kMaxRounds)
                throw std::logic_error("the resets keep making again what they put back");
            remade = false;
            // By index: a reset may make something that registers only now, and that waits for the next
            // round.
            for (std::size_t index = Entries().size(); index-- > 0;) {
                const std::function<void()> reset = Entries()[index].reset;
                reset();
            }
            if (!remade) break;
        }
    } catch (...) {
        running = false;
        throw;
    }
    running = false;
}

void LaunchResets::Remade() {
    if (running) remade = true;
}

std::vector<std::string> LaunchResets::Names() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries()) names.push_back(entry.name);
    return names;
}

}  // namespace engine
