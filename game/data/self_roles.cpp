// The player store's roles, and the out-of-battle attributes and prices that follow from what is owned.
#include "engine/core/log.h"
#include "game/data/rules/bonuses.h"
#include "game/data/self.h"
#include "game/data/store_hooks.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/server_clock.h"

namespace game {
namespace {

// Looks after the player's roles and the attributes that follow from what is owned.
// `calc_out_attr` rebuilds `out_attr` after a role is added or levelled, and `get_out_attr` fills
// it on first use and adds the running card's bonus at each read. `check_role` counts through two
// helpers that use `self::player` unchecked, so its own null check has to come first. The table
// methods at the end feed those attributes into prices, times and gold.
bool CanUnlock(const t_role& row) {
    if (row.get_type == t_role::kByAccountLevel) return self::player->level() >= row.suipian_cost;
    return row.get_type == t_role::kByFragments && self::get_item_num(row.suipian_id) >= row.suipian_cost;
}

bool CanLevelUp(const t_role& row, const kez::role_t& role) {
    // The next level's row holds the price. Where there is none the pointer is null and the role
    // cannot be levelled, so this test has to precede the costs.
    const tdic_role_level* price = Config::get_t_role_level(role.level() + 1);
    return price && self::get_item_num(row.suipian_id) >= price->suipian_cost &&
           self::player->gold() >= price->get_gold_cost(row.color);
}

}  // namespace

self::RolePtr self::get_role(uint64_t role_guid) { return rules::FindRole(roles, role_guid); }

self::RolePtr self::get_role_id(int id) { return rules::FindRoleOfTemplate(roles, id); }

void self::add_role(const RolePtr& role) {
    if (!player || !rules::AddRole(*player, roles, role)) return;
    calc_out_attr();
    StoreHooks::role_amount_change(true);
}

void self::role_on(const RolePtr& role) {
    if (player && role && get_role(role->guid())) player->set_role_on(role->guid());
}

void self::role_upgrage(const RolePtr& role) {
    // Ownership is checked by guid, but the level rises on the record passed in while the
    // attributes are computed from `roles`. The new level counts there only if both are the same
    // shared record.
    if (!role || !get_role(role->guid())) return;
    role->set_level(role->level() + 1);
    calc_out_attr();
}

void self::check_role() {
    is_role_show = 0;
    if (!player) return;
    for (const auto& [id, row] : Config::t_roles) {
        if (row.type != t_role::kPlayable) continue;
        const RolePtr owned = get_role_id(id);
        if (owned ? CanLevelUp(row, *owned) : CanUnlock(row)) ++is_role_show;
    }
}

void self::calc_out_attr() {
    if (!player) return;
    for (const RolePtr& role : roles) engine::Log::Info("template_id:{}", role->template_id());
    // The list is replaced as a whole, not added to, so repeated calls do not pile up bonuses.
    out_attr = rules::PermanentOutAttrs(*player, roles);
}

int self::get_out_attr(int id) {
    if (!player) return 0;
    if (out_attr.empty()) calc_out_attr();
    // `at` throws `std::out_of_range` for a number outside the computed list. The card's bonus is
    // left out of `out_attr` because it depends on the time of the call.
    return out_attr.at(id) + rules::CardBonus(*player, id, ServerClock::now());
}

int self::get_name_color() { return player ? rules::NameColor(*player, ServerClock::now()) : 0; }

// Passing `get_out_attr` as a function lets the calculation ask for the attributes it needs, with
// their values at the time of the call.
int tdic_role_level::get_gold_cost(int color) const { return get_gold_cost(color, self::get_out_attr); }
int tdic_chest::get_time() const { return get_time(self::get_out_attr); }
int tdic_chest::get_gold_min() const { return get_gold_min(self::get_out_attr); }
int tdic_chest::get_gold_max() const { return get_gold_max(self::get_out_attr); }

}  // namespace game
