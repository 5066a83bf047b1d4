/*
 * Answers questions about a live effect by joining its table row, its simulated state and its
 * launcher. The range, scale and style getters need `re_bp` to be set, whereas is_counted also
 * accepts an effect without one.
 */
#include "game/battle/battle_effect.h"

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {

bool battle_effect::is_flying() const {
    return row.type == effect_kind::kThrow || row.type == effect_kind::kLob;
}

bool battle_effect::is_basic() const { return row.skill_type == skill_kind::kBasic; }

bool battle_effect::is_local() const { return effect.re_guid == BattlePlayers::settings.local_guid; }

bool battle_effect::is_counted() const { return re_bp && re_bp->as_player() && re_bp->is_counted(); }

double battle_effect::pt() const {
    if (!is_flying()) return 0;
    // Keeps the division below from dividing by zero. Otherwise 30000 flown of a length of 40000
    // gives 0.75.
    if (effect.len == 0) return 1;
    const auto flown = BattleOperation::get_distance(effect.sx, effect.sy, effect.x, effect.y);
    return static_cast<float>(flown) / static_cast<float>(effect.len);
}

int battle_effect::range() const { return row.get_range(*re_bp, effect.pre_zhen); }

int battle_effect::range_param() const { return row.get_range_param(*re_bp, effect.pre_zhen); }

double battle_effect::scale() const { return row.get_effect_scale(*re_bp, effect.pre_zhen); }

const std::string& battle_effect::Styled(const std::string& plain, std::string tdic_reward::*variant) const {
    const BattleAnimalPlayer* thrower = is_basic() ? re_bp->as_player() : nullptr;
    // Returns a reference to one of the two strings, so `plain` must outlive the result. An empty
    // `plain` stays empty whatever the fashion.
    return thrower && thrower->pskill_fashion && !plain.empty() ? thrower->pskill_fashion->*variant : plain;
}

void battle_effect::Spawn(int id, WorldPoint target, const std::string& follow_guid) const {
    // Handing on `re_tid` makes the new effect a sibling in HandOverTallies, so the release's
    // tallies can pass to it.
    BattlePlayers::add_effect(effect.re_tid, effect.camp, id, effect.x, effect.y, target.x, target.y,
                              effect.r, effect.re_guid, follow_guid, 0);
}

}  // namespace game
