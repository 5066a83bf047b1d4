#include "engine/core/launch_resets.h"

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

}  // namespace

bool LaunchResets::Add(std::string name, std::function<void()> reset) {
    Entries().push_back({std::move(name), std::move(reset)});
    return true;
}

void LaunchResets::RunAll() {
    for (const Entry& entry : Entries()) entry.reset();
}

std::vector<std::string> LaunchResets::Names() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries()) names.push_back(entry.name);
    return names;
}

}  // namespace engine
