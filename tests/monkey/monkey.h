#pragma once

#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace test {

/// A player with no idea what they are doing. An exception in the game throws a DriverError, and so does a
/// screen with no way out: one that shows, however long it is given, neither home nor a button that closes,
/// confirms or goes on.
class Monkey {
public:
    /// Where the player can go anywhere from.
    using Home = std::function<bool(const Driver&)>;
    /// The hall, open and taking clicks.
    static bool IsHallOpen(const Driver& game);

    Monkey(Driver& game, unsigned seed, Home home = IsHallOpen)
        : game_(game), random_(seed), home_(std::move(home)) {}

    /// That many random clicks, touches, drags, keys and texts; fewer if one of them leaves the program. It
    /// looks for a way out every few actions.
    void Play(int actions);
    /// Uses only buttons that close, confirm or go on, until home lies open or the program has been left.
    void FindWayOut();

    int actions() const { return actions_; }
    /// How often it has aimed at each path.
    const std::map<std::string, int>& clicks() const { return clicks_; }

private:
    struct Target {
        std::string path;
        engine::Vec2 pixel;
    };

    void ClickTarget();
    void DoubleClickTarget();
    void ClickTwoTargetsAtOnce();
    void ClickAnywhere();
    void Drag();
    /// Presses, moves or lifts a finger or a mouse button, and leaves it so.
    void Touch();
    /// Presses or releases a key, and leaves it so.
    void ToggleKey();
    void TypeText();
    void TurnWheel();
    void Idle();

    std::vector<Target> ReachableTargets() const;
    /// The reachable buttons that close, confirm or go on.
    std::vector<Target> Exits() const;
    /// Steps while the screen shows no way out, and throws once it has had time enough to show one.
    void RequireWayOut();
    /// Favours what it has seldom tried.
    engine::Vec2 AimAtTarget();
    engine::Vec2 AnyPixel();
    int Below(std::size_t limit) { return static_cast<int>(random_() % limit); }
    void Step(int frames = 1);
    bool IsHome() const { return home_(game_); }
    /// What the screen shows, and what was done last.
    std::string Stuck() const;

    Driver& game_;
    std::mt19937 random_;
    const Home home_;
    int actions_ = 0;
    std::map<std::string, int> clicks_;
    /// The latest actions, each with the paths it aimed at.
    std::deque<std::string> recent_;
};

}  // namespace test
