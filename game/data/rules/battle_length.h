#pragma once

#include <algorithm>
#include <cstdint>

/// How long battles last. The client times its offline battles and the tutorial by these lengths, and the
/// server hears of their end no sooner than they allow.
namespace game::rules {

inline constexpr int kBattleFrameMs = 50;
/// Eight minutes: the length of a battle, unless a setting shortens every battle.
inline constexpr int kBattleFrames = 9600;
/// Two and a half minutes: how long the tutorial's battle goes on once its lessons are over.
inline constexpr int kTutorialFightFrames = 3000;

/// The tutorial's closing fight, shortened in proportion with the battles.
constexpr int TutorialFightFrames(int battle_frames) {
    return static_cast<int>(std::int64_t{battle_frames} * kTutorialFightFrames / kBattleFrames);
}

/// The notices of a battle's start and of its end may take their ways to the server at different speeds, so
/// an end may seem that much sooner than it was.
inline constexpr std::uint64_t kBattleNoticeAllowanceMs = 5'000;

/// The soonest that a battle of `frames`, whose clock started at `start_ms`, can be over by the server's
/// clock. A pause only adds to a battle's length.
constexpr std::uint64_t SoonestEnd(std::uint64_t start_ms, int frames) {
    const std::uint64_t length = static_cast<std::uint64_t>(std::max(frames, 0)) * kBattleFrameMs;
    return start_ms + length - std::min(length, kBattleNoticeAllowanceMs);
}

}  // namespace game::rules
