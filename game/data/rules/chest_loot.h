#pragma once

#include <functional>
#include <vector>

#include "game/data/tables/reward.h"
#include "game/data/tables/shop_tables.h"

namespace game::rules {

/// The chest that fills with wins, and the one that sharing earns.
inline constexpr int kBattleChest = 201;
inline constexpr int kShareChest = 301;

/// Draws an integer in [from, to].
using LootRandom = std::function<int(int from, int to)>;

/// What opening a chest gives, one card each: token points within its payout range when it has one, then
/// role fragments, the rare ones in larger bundles, and gold. `gold_min` and `gold_max` are after bonuses.
std::vector<Rds> ChestLoot(const tdic_chest& chest, int gold_min, int gold_max, const LootRandom& random);

}  // namespace game::rules
