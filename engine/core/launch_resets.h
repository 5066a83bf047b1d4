#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// How to put back what classes keep in statics, so that a second launch in one process, or the next test,
/// starts as the first did. Each such class registers its reset once, beside its statics:
///
///     [[maybe_unused]] const bool kReset = engine::LaunchResets::Add("BattlePlayers", &BattlePlayers::Fini);
///
/// A launch and every test fixture run the whole list; nobody puts back another class's statics by hand.
class LaunchResets {
public:
    /// Always true, so that the registration can initialise a constant.
    static bool Add(std::string name, std::function<void()> reset);
    /// Runs every reset, in the order of registration.
    static void RunAll();
    static std::vector<std::string> Names();
};

}  // namespace engine
