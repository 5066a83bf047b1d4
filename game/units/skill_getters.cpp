// What a skill's rows come to for the unit that uses them.

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

// In the guide this replaces the cooldown of energy and snowman skills for any unit, and that of
// the basic attack for units whose is_ai is 1 or more.
constexpr int kTutorialCooldown = 800;

int ChargedRange(const BattleAnimal& bp, int frames) {
    constexpr int kRangePerPercent = 200;
    // A charge of 50 percent adds 200 * 50 = 10000 to the unit's own range.
    return bp.attr->range() + kRangePerPercent * BattleOperation::calc_pre(bp, frames);
}

int ChargedSize(int size, const BattleAnimal& bp, int frames) {
    constexpr int kFullChargeGrowth = 2000;
    constexpr int kMaxSize = 20000;
    // A charge of 50 adds 50 * 2000 / 100 = 1000. The cap applies to the sum, so a size of 19500
    // ends at 20000 rather than 20500.
    return std::min(size + BattleOperation::calc_pre(bp, frames) * kFullChargeGrowth / 100, kMaxSize);
}

/// A range or size bonus counts in whole hundreds of percent only.
int WholeFactor(const BattleAnimal& bp, int skill_id, int key) {
    // A bonus of 100 gives 2, and no bonus gives 1, which leaves the table value as it is.
    return BattleOperation::toInt(bp.get_skill_attr_value(skill_id, key) / 100.0 + 1.0);
}

// A cut of 25 percent turns 800 into 0.75 * 800 = 600.
int CutBy(int cooldown, int percent) { return BattleOperation::toInt((percent / -100.0 + 1.0) * cooldown); }

int BasicAttackCooldown(int cooldown, const BattleAnimal& bp) {
    if (bp.animal.is_ai < 1) {
        // The rate divides instead of cutting: a throw rate of 100 halves the cooldown, and 300
        // brings it to a quarter.
        return BattleOperation::toInt(cooldown / (bp.attr_value[slot::kThrowRate] / 100.0 + 1.0));
    }
    if (BattlePlayers::settings.is_newplayer_guide) return kTutorialCooldown;
    // is_ai doubles as the row ID in the robot table. Units that are not players, and players
    // without a row, keep the skill's own cooldown.
    const t_ai_attr* robot = bp.as_player() ? Config::get_t_ai_attr(bp.animal.is_ai) : nullptr;
    return robot ? robot->attack_t : cooldown;
}

}  // namespace

// The row's own range counts for energy skills alone. A basic attack by a player starts from the
// unit's range and grows with the charge in re_pre_zhen; all other cases use the unit's range
// unchanged.
int t_skill::get_range(const BattleAnimal& bp) const {
    const BattleAnimalPlayer* player = bp.as_player();
    if (type == skill_kind::kBasic && player) return ChargedRange(bp, player->player.re_pre_zhen);
    if (type == skill_kind::kEnergy) return range * WholeFactor(bp, id, skill_attr::kRange);
    return bp.attr->range();
}

int t_skill::get_range_param(const BattleAnimal& bp) const {
    const BattleAnimalPlayer* player = bp.as_player();
    if (type == skill_kind::kBasic && player) return ChargedSize(range_param, bp, player->player.re_pre_zhen);
    // The size bonus applies to these two release types; for the others range_param stays as the
    // table has it.
    const bool is_length = release_type == release_kind::kArrow || release_type == release_kind::kCircle;
    if (type == skill_kind::kEnergy && is_length) return range_param * WholeFactor(bp, id, skill_attr::kSize);
    return range_param;
}

int t_skill::get_cd(const BattleAnimal& bp) const {
    if (type == skill_kind::kBasic) return BasicAttackCooldown(cd, bp);
    if (type != skill_kind::kEnergy && type != skill_kind::kSnowman) return cd;
    if (BattlePlayers::settings.is_newplayer_guide) return kTutorialCooldown;
    if (type == skill_kind::kSnowman) return CutBy(cd, bp.attr_value[slot::kSnowmanCooldownCut]);
    // The two percentages are added before the cut: 20 and 10 take 30 percent off, so 1000 becomes
    // 700. Cutting in turn would leave 720.
    return CutBy(
        cd, bp.attr_value[slot::kSkillCooldownCut] + bp.get_skill_attr_value(id, skill_attr::kCooldownCut));
}

// Unlike the skill's getter, this one takes the charge frames from the caller, needs no player for
// a basic attack, and falls back to the row's own range instead of the unit's.
int t_skill_effect::get_range(const BattleAnimal& bp, int zhen) const {
    if (skill_type == skill_kind::kEnergy) return range * WholeFactor(bp, skill_id, skill_attr::kRange);
    return skill_type == skill_kind::kBasic ? ChargedRange(bp, zhen) : range;
}

int t_skill_effect::get_range_param(const BattleAnimal& bp, int zhen) const {
    if (skill_type == skill_kind::kEnergy) return range_param * WholeFactor(bp, skill_id, skill_attr::kSize);
    return skill_type == skill_kind::kBasic ? ChargedSize(range_param, bp, zhen) : range_param;
}

double t_skill_effect::get_effect_scale(const BattleAnimal& bp, int zhen) const {
    constexpr double kMaxSnowballScale = 3.0;
    if (skill_type == skill_kind::kEnergy) {
        // The scale follows the size bonus in fractions, while range_param goes through
        // WholeFactor: a bonus of 50 makes the effect 1.5 times as large.
        return effect_scale *
               (static_cast<float>(bp.get_skill_attr_value(skill_id, skill_attr::kSize)) / 100 + 1);
    }
    const BattleAnimalPlayer* player = skill_type == skill_kind::kBasic ? bp.as_player() : nullptr;
    const t_bodysize* body = player ? Config::get_t_bodysize(player->player.score_level) : nullptr;
    // Without a player or a body size row, the table's scale stands.
    if (!body) return effect_scale;
    // Charge and body size replace the table's scale here. A charge of 50 and a snowsize of 120
    // give 0.5 + 1.2 = 1.7.
    return std::min(BattleOperation::calc_pre(bp, zhen) / 100.0 + body->snowsize / 100.0, kMaxSnowballScale);
}

int t_skill_effect::get_fx_speed(const BattleAnimal& bp) const {
    constexpr int kMaxThrowSpeed = 200000;
    if (skill_type == skill_kind::kEnergy) {
        const int bonus = bp.get_skill_attr_value(skill_id, skill_attr::kFlightSpeed);
        return BattleOperation::toInt((bonus / 100.0 + 1.0) * fx_speed);
    }
    // The cap holds for the basic attack alone; the energy branch above returns its raised speed
    // without one.
    return skill_type == skill_kind::kBasic ? std::min(fx_speed, kMaxThrowSpeed) : fx_speed;
}

}  // namespace game
