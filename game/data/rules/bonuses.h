#pragma once

#include <cstdint>
#include <vector>

#include "game/data/rules/possessions.h"

namespace game::rules {

// `now` is the server clock in milliseconds.

inline constexpr int kOutAttrCount = 101;

/// The out-of-battle attributes that roles, account level and head frames give. A missing row or an attribute
/// out of range is logged and skipped.
std::vector<int> PermanentOutAttrs(const kez::player_t& player, const Roles& roles);

/// What a running VIP card adds to an out-of-battle attribute. With both running, the month card counts.
int CardBonus(const kez::player_t& player, int attr, std::uint64_t now);

/// 2 while the year card runs, else 1 while the month card runs, else 0.
int NameColor(const kez::player_t& player, std::uint64_t now);

/// What the player takes into a battle: the deployed role, the looks and the bonuses that act there. Camp 0.
protocol::game::msg_battle_player_info BattleCard(const kez::player_t& player, const Roles& roles,
                                                  std::uint64_t now);

}  // namespace game::rules
