#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace test {

/// A player with no idea what they are doing. An exception in the game throws a DriverError.
class Monkey {
public:
    Monkey(Driver& game, unsigned seed) : game_(game), random_(seed) {}

    /// That many random clicks, touches, drags, keys and texts; fewer if one of them leaves the program.
    void Play(int actions);
    /// Uses only buttons that close, confirm or go on, until the hall lies open or the program has been left.
    /// Throws a DriverError on a screen with no way out.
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
    /// Favours what it has seldom tried.
    engine::Vec2 AimAtTarget();
    engine::Vec2 AnyPixel();
    int Below(std::size_t limit) { return static_cast<int>(random_() % limit); }
    void Step(int frames = 1);
    bool IsHallOpen() const;

    Driver& game_;
    std::mt19937 random_;
    int actions_ = 0;
    std::map<std::string, int> clicks_;
};

}  // namespace test
