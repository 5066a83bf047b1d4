#pragma once

#include <cstddef>

namespace localserver {

/// What strangers can make the server hold of messages still coming in, of every link together.
inline constexpr std::size_t kIncomingBudget = 256 << 20;

/// The battle links: how many there may be, and what each may hold of messages still coming in, in the
/// reliable-UDP layer and then as a frame. A client sends input, checksums and reports, all of them small.
inline constexpr int kMaxBattleLinks = 128;
inline constexpr std::size_t kLargestBattleFrame = 64 * 1024;
inline constexpr std::size_t kHeldPerBattleLink = 4 * kLargestBattleFrame;
/// Their share of the budget.
inline constexpr std::size_t kBattleLinksShare = kMaxBattleLinks * (kHeldPerBattleLink + kLargestBattleFrame);
/// What the logs of the running battles may hold together. Players' input is bounded in rate and in size,
/// so only many battles full of floods come near it, and then no more input is taken until some are over.
inline constexpr std::size_t kBattleLogsShare = 32 << 20;

}  // namespace localserver
