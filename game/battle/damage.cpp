/*
 * Works out what a hit costs its target, without changing either unit. Percentages from both sides
 * are added into one sum and applied to a base, so two bonuses of 10 make 20, not 21. An effect's
 * damage then passes through charge, robot scaling, defence and critical factor in turn, while a
 * penguin's strike goes straight to defence.
 */
#include "game/battle/damage.h"

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr double kCriticalFactor = 1.5;

int Percent(int value, int percent) { return BattleOperation::toInt(value * percent / 100.0); }

/// What both sides' attributes make of any hit, as a percentage of its base.
int BasePercent(const BattleAnimal& attacker, const BattleAnimal& target) {
    int percent = 100 + attacker.attr->zs() - target.attr->js() + target.attr_value[slot::kDamageTaken];
    const BattleAnimalPlayer* player = target.as_player();
    const int guard = target.attr_value[slot::kReductionWhileCooling];
    // The reduction holds only while the player's own skill is cooling down.
    if (player && guard != 0 && player->is_skillcd(player->player.skill_id)) percent -= guard;
    return percent;
}

int SkillBonus(const BattleAnimal& attacker, const BattleAnimal& target, int skill_id) {
    return attacker.attr_value[slot::kSkillDamageDealt] - target.attr_value[slot::kSkillDamageReduction] +
           attacker.get_skill_attr_value(skill_id, skill_attr::kDamage);
}

int ThrowBonus(const BattleAnimal& attacker, const BattleAnimal& target) {
    const int bonus = attacker.attr_value[slot::kThrowDamagePercent];
    const int divisor = attacker.attr_value[slot::kDistanceDamage];
    // The attribute divides, so a larger one gives less: at 30 scene units, 2 adds 5 percent and 5
    // adds 2. Zero means no distance bonus and must not reach the division.
    if (divisor == 0) return bonus;
    const auto distance =
        BattleOperation::get_distance(target.animal.x, target.animal.y, attacker.animal.x, attacker.animal.y);
    const int scene_units = BattleOperation::toInt(static_cast<double>(distance) / kWorldUnitsPerSceneUnit);
    return bonus + BattleOperation::toInt(scene_units / (divisor * 3.0));
}

int SameSkillBonus(const BattleAnimal& attacker, const BattleAnimal& target) {
    if (!attacker.as_player() || !target.as_player()) return 0;
    const int held = target.as_player()->player.skill_id;
    // Two players without a skill both hold 0, which must not count as the same skill.
    return held != 0 && held == attacker.as_player()->player.skill_id
               ? attacker.attr_value[slot::kSameSkillDamage]
               : 0;
}

/// Rises to nearly fourfold, and leaps to sixfold when the charge is complete.
int ChargePercent(int charge) { return charge < 100 ? 100 + 3 * charge : 600; }

// In the tutorial a robot's damage is doubled and its table percentage ignored. A launcher that is
// not found, or has no robot row, leaves the damage as it is.
int ScaleForRobot(int damage, const std::string& launcher_guid) {
    const BattleAnimal* launcher = BattlePlayers::FindUnit(launcher_guid);
    const t_ai_attr* robot = launcher ? Config::get_t_ai_attr(launcher->animal.is_ai) : nullptr;
    if (!robot) return damage;
    return BattlePlayers::settings.is_newplayer_guide ? 2 * damage : Percent(damage, robot->damage_p);
}

int RollDefence(int damage, const BattleAnimal& attacker, const BattleAnimal& target) {
    if (BattleOperation::Chance(attacker.attr_value[slot::kPierceChance])) return damage;
    const int defence = target.attr->def();
    // Defence has a falling return: 100 halves the damage and 300 leaves a quarter.
    return BattleOperation::toInt((1.0 - defence / (defence + 100.0)) * damage);
}

}  // namespace

Damage RollEffectDamage(const BattleAnimal& target, const battle_effect& be, const t_skill_xiaoguo& impact) {
    const BattleAnimal& attacker = *be.re_bp;
    // Drawn for skills too, although only throws can be critical.
    const bool is_critical =
        BattleOperation::Chance(attacker.attr_value[slot::kCriticalChance]) && be.is_basic();

    int base = Percent(attacker.attr->atk(), impact.dmg_per) + impact.dmg_gd;
    int percent = BasePercent(attacker, target) + SameSkillBonus(attacker, target);
    int charge_percent = 100;
    if (be.is_basic()) {
        // Added to the base, so the percentages and the charge raise it too.
        base += attacker.attr_value[slot::kThrowDamage];
        percent += ThrowBonus(attacker, target);
        charge_percent = ChargePercent(BattleOperation::calc_pre(attacker, be.effect.pre_zhen));
    } else {
        percent += SkillBonus(attacker, target, be.row.skill_id);
    }

    // A base of 200 at 120 percent makes 240, and a charge of 10, worth 130 percent, makes that
    // 312. Each step gives a whole number, so merging them could change the result.
    int damage = Percent(Percent(base, percent), charge_percent);
    damage = ScaleForRobot(damage, be.effect.re_guid);
    damage = RollDefence(damage, attacker, target);
    if (is_critical) damage = BattleOperation::toInt(damage * kCriticalFactor);
    return {std::max(damage, 1), is_critical};
}

Damage RollStrikeDamage(const BattleAnimalPlayer& target, const BattleAnimalMonster& penguin) {
    // The whole attack is the base here, with no impact row, charge or critical.
    const int percent = BasePercent(penguin, target) + SkillBonus(penguin, target, penguin.player.skill_id);
    return {std::max(RollDefence(Percent(penguin.attr->atk(), percent), penguin, target), 1)};
}

}  // namespace game
