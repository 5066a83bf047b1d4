#pragma once

#include <random>

#include "tests/driver/driver.h"
#include "tests/e2e/support/walker.h"

namespace test {

/// Plays a battle with keys and mouse alone: gathers snow, throws all around, and takes every talent offered.
class Brawler {
public:
    /// What the world has shown of its orders. Whatever a robot does in its absence does not count.
    struct Deeds {
        bool moved = false;
        bool threw = false;
        bool picked_talent = false;
    };

    explicit Brawler(Driver& game) : game_(game) {}

    /// Plays for a few frames.
    void Act();
    const Deeds& deeds() const { return deeds_; }

private:
    void Walk();
    void Throw();

    Driver& game_;
    Walker walker_;
    std::mt19937 random_{1};
    Deeds deeds_;
    int turn_ = 0;
    game::WorldPoint detour_{};
};

}  // namespace test
