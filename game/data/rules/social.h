#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/net/proto/fwd.h"

namespace game::rules {

// Limits of the social side, which the client checks before asking and the server again before doing.

inline constexpr int kMostFriends = 50;
/// The bit of a friend's `sflag`, and of a presence notice's `stat`, that says the player is signed in.
inline constexpr int kOnlineFlag = 2;
inline constexpr int kMostBlocked = 50;
inline constexpr int kGiftGold = 5;
inline constexpr int kMostGiftsADay = 10;

/// A team member's `member_type` when he leads the team.
inline constexpr int kTeamLeader = 1;

/// Values of the `type` of a chat line, asked for and pushed: a line to the hall, or a horn's broadcast.
enum ChatChannel : int { kWorldLine = 0, kHornLine = 1 };

/// The horn's item, one of which each broadcast uses up.
inline constexpr int kHornItem = 50010001;
/// In UTF-16 units, as the inputs count them: chat inputs stop at 60, and a broadcast may hold 90.
inline constexpr std::size_t kLongestChatInput = 60;
inline constexpr std::size_t kLongestChatLine = 90;
/// A team's line is cut to this before it is sent, and the server refuses a longer one.
inline constexpr std::size_t kLongestTeamChat = 60;
/// So is a friend request's greeting.
inline constexpr std::size_t kLongestGreeting = 45;

inline constexpr std::size_t kLongestSearch = 24;
/// Seven days from its sending: a mail's time left runs out then, and the server deletes it.
inline constexpr std::uint64_t kMailKeptMs = 604'800'000;
/// Private lines from one player that a client keeps and counts unread; older ones are of no more use.
inline constexpr int kMostPrivateLines = 30;

/// Whether the mail holds something to collect.
bool HasAttachments(const kez::post_t& mail);
/// Still to be read, or still holding something to collect: what the count of new mail counts.
bool IsMailOpen(const kez::post_t& mail);

enum class SearchProblem { kNone, kEmpty, kLength, kCharacters };

/// A name to search for: 4 to 24 UTF-16 units of ASCII letters and digits, "@", "_" and the common CJK
/// ideographs U+4E00 to U+9FA5.
SearchProblem CheckSearchText(std::string_view text);

/// A chat line that may be sent: not empty, on one line, and no longer than `longest` UTF-16 units.
bool IsSendableLine(std::string_view text, std::size_t longest);

/// The whole characters of `text` that fit in `length` UTF-16 units.
std::string_view Shortened(std::string_view text, std::size_t length);

}  // namespace game::rules
