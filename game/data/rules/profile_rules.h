#pragma once

#include <cstdint>
#include <string_view>

#include "game/net/proto/fwd.h"

namespace game::rules {

/// A player's `sex` when the player is a girl; a boy's is 0.
inline constexpr int kGirl = 1;

/// The item that pays for a rename after the first.
inline constexpr int kRenameCard = 50010002;
/// In UTF-16 units.
inline constexpr std::size_t kLongestSignature = 60;
inline constexpr std::size_t kLongestName = 16;

/// Letters and digits of ASCII, "@", "_" and the common CJK ideographs; the blank too when `blank` is set.
/// An empty text matches nothing.
bool IsProfileText(std::string_view text, bool blank);

/// Whether the player may rename now: the first time for free, later for a card.
bool MayRename(const kez::player_t& player);
/// Books a rename: a card goes when one was due.
void Rename(kez::player_t& player, std::string_view name);

}  // namespace game::rules
