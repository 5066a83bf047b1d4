/*
 * Prices a role's next level, tells what is missing for it, and books the level-up; it also tests
 * whether a role can be crafted. `OutAttrsOf` makes the reader through which gold prices see the
 * player's attributes.
 */
#include "game/data/rules/role_costs.h"

#include "game/data/rules/bonuses.h"
#include "game/data/rules/progress.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"

namespace game::rules {

std::optional<LevelCost> NextLevelCost(const t_role& row, int level, const OutAttrReader& out_attr) {
    // The price stands in the row of the level to be reached: a role at level 4 pays what row 5
    // asks.
    const tdic_role_level* next = Config::get_t_role_level(level + 1);
    if (!next) return std::nullopt;
    return LevelCost{.fragments = next->suipian_cost, .gold = next->get_gold_cost(row.color, out_attr)};
}

LevelShortage LevelUpShortage(const kez::player_t& player, const t_role& row, int level,
                              const OutAttrReader& out_attr) {
    const std::optional<LevelCost> cost = NextLevelCost(row, level, out_attr);
    if (!cost) return LevelShortage::kTopLevel;
    if (ItemCount(player, row.suipian_id) < cost->fragments) return LevelShortage::kFragments;
    if (player.gold() < cost->gold) return LevelShortage::kGold;
    return LevelShortage::kNone;
}

// Gold stops at 0 in `AddResource`, so a call without the earlier check would raise the role for
// less than its price.
void LevelUp(kez::player_t& player, const t_role& row, kez::role_t& role, const LevelCost& cost) {
    role.set_level(role.level() + 1);
    AddProgressOfType(player, kProgressRoleLevelUp, 1);
    AddResource(player, kResourceGold, -cost.gold);
    RemoveItem(player, row.suipian_id, cost.fragments);
}

bool CanCraft(const kez::player_t& player, const Roles& roles, const t_role& row) {
    return row.type == t_role::kPlayable && row.get_type == t_role::kByFragments &&
           !FindRoleOfTemplate(roles, row.id) && ItemCount(player, row.suipian_id) >= row.suipian_cost;
}

OutAttrReader OutAttrsOf(const kez::player_t& player, const Roles& roles, std::uint64_t now) {
    // The permanent attributes are worked out once and kept inside the reader, while the player is
    // held by reference and must outlive it. Card bonuses are looked up at each call, but for the
    // `now` given here, so a reader kept for long goes stale.
    return [permanent = PermanentOutAttrs(player, roles), &player, now](int id) {
        // An id outside the list counts as 0, leaving just the card bonus.
        const int own = id >= 0 && id < std::ssize(permanent) ? permanent[static_cast<size_t>(id)] : 0;
        return own + CardBonus(player, id, now);
    };
}

}  // namespace game::rules
