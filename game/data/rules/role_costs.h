#pragma once

#include <optional>

#include "game/data/rules/possessions.h"
#include "game/data/tables/reward.h"

namespace game {
struct t_role;
}

namespace game::rules {

/// What raising a role to its next level takes.
struct LevelCost {
    int fragments = 0;
    int gold = 0;  ///< After the player's discounts.
};

/// Why a role cannot be levelled up now. Fragments are tested before gold.
enum class LevelShortage { kNone, kTopLevel, kFragments, kGold };

/// The price of the level above `level`; none at the top.
std::optional<LevelCost> NextLevelCost(const t_role& row, int level, const OutAttrReader& out_attr);

LevelShortage LevelUpShortage(const kez::player_t& player, const t_role& row, int level,
                              const OutAttrReader& out_attr);

/// Raises the role one level, pays for it and counts it. The caller has checked `LevelUpShortage`.
void LevelUp(kez::player_t& player, const t_role& row, kez::role_t& role, const LevelCost& cost);

/// A role that fragments unlock, with enough of them and not yet owned.
bool CanCraft(const kez::player_t& player, const Roles& roles, const t_role& row);

/// The out-of-battle attributes of a player, with the running cards, as prices read them.
OutAttrReader OutAttrsOf(const kez::player_t& player, const Roles& roles, std::uint64_t now);

}  // namespace game::rules
