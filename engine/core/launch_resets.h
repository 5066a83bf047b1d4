#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

/// How to put back what classes keep in statics, so that a second launch in one process, or the next test,
/// starts as the first did. Each such class registers its reset once, beside its statics:
///
///     [[maybe_unused]] const bool kReset = engine::LaunchResets::Add("BattlePlayers", &BattlePlayers::Fini);
///
/// Where the reset only puts the statics back to the values they are declared with, `Keep` names them
/// instead, in the file that defines them and after their definitions, so that it sees those values:
///
///     const bool BattleTcp::kReset = engine::LaunchResets::Keep("BattleTcp", self_dis_, ip_, port_);
///
/// A class template whose statics exist per type (a singleton) registers on the first use of each type.
/// A launch and every test fixture run the whole list; nobody puts back another class's statics by hand.
class LaunchResets {
public:
    /// Always true, so that the registration can initialise a constant.
    static bool Add(std::string name, std::function<void()> reset);
    /// Registers a reset that gives each of the statics the value it holds now.
    template <class... Statics>
    static bool Keep(const std::string& name, Statics&... statics) {
        return Add(name, [&statics..., first = std::tuple<Statics...>(statics...)] {
            std::tie(statics...) = first;
        });
    }
    /// Runs every reset, the last registered first, as statics are destroyed at exit. A reset whose
    /// destructors make again what an earlier one had put back says so through `Remade`, and the list then
    /// runs once more.
    static void RunAll();
    /// Called by what makes state anew; during `RunAll` it asks for another round.
    static void Remade();
    static std::vector<std::string> Names();
};

}  // namespace engine
