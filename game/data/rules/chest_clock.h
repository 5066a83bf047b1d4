#pragma once

#include <cstdint>

/// Chest unlocks run on the server's clock.
namespace game::rules {

/// A player holds this many chests at once, each in its slot, numbered from 1; an empty slot holds 0.
inline constexpr int kChestSlots = 4;
inline constexpr std::uint64_t kSkipMsPerJewel = 180'000;

/// The time from `now` to `end`, or 0 once `end` has passed.
constexpr std::uint64_t TimeLeft(std::uint64_t end, std::uint64_t now) { return end > now ? end - now : 0; }

/// Jewels that finish an unlock with `left_ms` to go: one for every started three minutes.
constexpr std::uint64_t SkipCost(std::uint64_t left_ms) {
    return left_ms / kSkipMsPerJewel + (left_ms % kSkipMsPerJewel != 0 ? 1 : 0);
}

}  // namespace game::rules
