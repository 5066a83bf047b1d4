#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

/// `length` letters of `alphabet` (not empty), each from the system's source: for names and secrets that no
/// one may guess, and that two launches must not draw alike, as the 32-bit seed of the numbers above lets
/// them.
std::string UnguessableText(std::string_view alphabet, std::size_t length);

}  // namespace engine
