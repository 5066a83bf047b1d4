#pragma once

#include <cstdint>

namespace engine {

/// Random numbers for decoration. Peers do not share them: nothing that a battle computes may use them.
class Random {
public:
    /// `low` up to but not including `high`; `low` when the range is empty.
    static int Range(int low, int high);
    static float Range(float low, float high);
    /// Makes this thread's numbers repeatable.
    static void Seed(std::uint32_t seed);
};

}  // namespace engine
