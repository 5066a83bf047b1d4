/*
 * Computes combat values in two stages. The public methods prepare a base from the role row, which
 * for players also grows with levels, experience and kill stacks; the shared `From` helpers then
 * add the flat bonuses of the attribute vector and apply the percentages to the sum. Most values
 * are worked out anew at each call, but speed is kept in `cattr` until that is reset.
 */
#include "game/units/animal_attr.h"

#include "game/battle/battle_operation.h"
#include "game/data/tables/role_tables.h"
#include "game/units/battle_animal_boss.h"
#include "game/units/battle_animal_monster.h"
#include "game/units/battle_animal_player.h"

namespace game {
namespace {

constexpr int kMaxRange = 150000;
constexpr int kMinSpeed = 10000;
constexpr int kMaxSpeed = 100000;
constexpr int kExpPerBonus = 10000;

// Only the raise goes through toInt, then joins the value: 200 raised by 15 percent is 200 + 30 =
// 230.
int RaisedBy(int value, int percent) { return value + BattleOperation::toInt(value * percent / 100.0); }

}  // namespace

int AnimalAttr::init_max_hp() const { return bp.t_role->hp; }
int AnimalAttr::init_atk() const { return bp.t_role->atk; }
int AnimalAttr::init_def() const { return bp.t_role->def; }
int AnimalAttr::init_range() const { return bp.t_role->range; }
int AnimalAttr::init_speed() const { return bp.t_role->speed; }

int AnimalAttr::max_hp() const { return MaxHpFrom(bp.t_role->hp, 0); }
int AnimalAttr::atk() const { return AttackFrom(bp.t_role->atk, 0); }
int AnimalAttr::def() const { return DefenceFrom(bp.t_role->def, 0); }
double AnimalAttr::defper() const { return def(); }
int AnimalAttr::speed() const { return speed1(); }
int AnimalAttr::speed1() const { return SpeedFrom(bp.t_role->speed, 0); }
int AnimalAttr::aspeed() const { return bp.t_role->aspeed; }
int AnimalAttr::zs() const { return Bonus(slot::kDamageDealt, slot::kDamageDealtBySex); }
int AnimalAttr::js() const { return Bonus(slot::kDamageReduction, slot::kDamageReductionBySex); }

int AnimalAttr::range() const {
    const int flat = bp.t_role->range + Bonus(slot::kRange, slot::kRangeBySex);
    // The percentage also covers the flat bonus: (60000 + 5000) raised by 20 percent is 78000.
    // Only the upper end is limited.
    return std::min(RaisedBy(flat, Bonus(slot::kRangePercent, slot::kRangePercentBySex)), kMaxRange);
}

// The state slots are sums, so a state given by two sources lasts until both have been taken back.
bool AnimalAttr::is_zhimang() const { return bp.attr_value[slot::kBlind] > 0; }
bool AnimalAttr::is_stun() const { return bp.attr_value[slot::kStunned] > 0; }
bool AnimalAttr::is_hunluan() const { return bp.attr_value[slot::kConfused] > 0; }
bool AnimalAttr::is_bing() const { return bp.attr_value[slot::kFrozen] > 0; }
bool AnimalAttr::is_wudi() const { return bp.attr_value[slot::kInvincible] > 0; }
bool AnimalAttr::is_wudicd() const { return bp.attr_value[slot::kLastStandCooldown] > 0; }
bool AnimalAttr::is_yinshen() const { return bp.attr_value[slot::kInvisible] > 0; }

int AnimalAttr::MaxHpFrom(int base, int percent) const {
    return RaisedBy(base + Bonus(slot::kMaxHp, slot::kMaxHpBySex),
                    percent + Bonus(slot::kMaxHpPercent, slot::kMaxHpPercentBySex));
}

int AnimalAttr::AttackFrom(int base, int percent) const {
    int flat = base + Bonus(slot::kAttack, slot::kAttackBySex);
    double factor = (percent + Bonus(slot::kAttackPercent, slot::kAttackPercentBySex)) / 100.0 + 1.0;
    // Wounds raise both parts: with 2 steps, 30 per wound adds 60 to the flat attack, and 5
    // percent per wound adds 0.1 to the factor. The product is rounded once, at the end.
    if (const int bonus = bp.attr_value[slot::kAttackPerWound]) flat += WoundStep() * bonus;
    if (const int bonus = bp.attr_value[slot::kAttackPercentPerWound]) factor += WoundStep() * bonus / 100.0;
    return BattleOperation::toInt(factor * flat);
}

int AnimalAttr::DefenceFrom(int base, int percent) const {
    return RaisedBy(base + Bonus(slot::kDefence, slot::kDefenceBySex),
                    percent + Bonus(slot::kDefencePercent, slot::kDefencePercentBySex));
}

int AnimalAttr::SpeedFrom(int base, int percent) const {
    // While a speed is cached, the arguments are ignored. Callers for one unit must therefore pass
    // the same base and percentage, and a change to either needs the cache cleared to show.
    if (!bp.cattr.speed) {
        const int raised = RaisedBy(base + Bonus(slot::kSpeed, slot::kSpeedBySex),
                                    percent + Bonus(slot::kSpeedPercent, slot::kSpeedPercentBySex));
        bp.cattr.speed = std::clamp(raised, kMinSpeed, kMaxSpeed);
    }
    return *bp.cattr.speed;
}

int AnimalAttr::Bonus(int slot, int slot_by_sex) const {
    // The comparison adds 0 or 1: for the pair at 59, sex 0 reads slot 59 and any other value
    // reads slot 60.
    return bp.attr_value[slot] + bp.attr_value[slot_by_sex + (bp.sex() != 0)];
}

/// Whole fifths of its hit points that the unit has lost.
int AnimalAttr::WoundStep() const {
    // Calls the virtual max_hp(), so maximum hit points must never depend on wounds, or the two
    // would call each other without end. With 390 of 1000 left, 610 * 5 / 1000 is 3.05, which
    // gives 3 steps.
    const int most = max_hp();
    return BattleOperation::toInt((most - bp.animal.hp) * 5.0 / most);
}

AnimalBossAttr::AnimalBossAttr(const BattleAnimalBoss& boss) : AnimalAttr(boss), aba(boss) {}

AnimalMonsterAttr::AnimalMonsterAttr(const BattleAnimalMonster& penguin)
    : AnimalAttr(penguin), bam(penguin) {}

AnimalPlayerAttr::AnimalPlayerAttr(const BattleAnimalPlayer& player) : AnimalAttr(player), bap(player) {}

int AnimalPlayerAttr::init_max_hp() const {
    return AtBattleLevelAsShown(AtRoleLevel(bp.t_role->hp, bp.t_role->hp_add));
}

int AnimalPlayerAttr::init_atk() const {
    return AtBattleLevel(AtRoleLevel(bp.t_role->atk, bp.t_role->atk_add));
}

int AnimalPlayerAttr::init_def() const {
    return AtBattleLevelAsShown(AtRoleLevel(bp.t_role->def, bp.t_role->def_add));
}

int AnimalPlayerAttr::max_hp() const {
    const auto& stacks = bap.player.lattr_value;
    const int grown = AtBattleLevel(AtRoleLevel(bp.t_role->hp, bp.t_role->hp_add));
    // Multiplies before dividing, so that experience below 10000 still counts: 3 * 5000 / 10000
    // gives 1. The result joins the base, and percentage bonuses therefore raise it too.
    const int from_exp = bp.attr_value[slot::kMaxHpPerExp] * bap.player.exp / kExpPerBonus;
    return MaxHpFrom(grown + from_exp + stacks[kill_stack::kMaxHp], stacks[kill_stack::kMaxHpPercent]);
}

int AnimalPlayerAttr::atk() const {
    const auto& stacks = bap.player.lattr_value;
    const int from_exp = bp.attr_value[slot::kAttackPerExp] * bap.player.exp / kExpPerBonus;
    // init_atk() can serve as the base here because it uses the same rounding as the fight.
    return AttackFrom(init_atk() + from_exp + stacks[kill_stack::kAttack],
                      stacks[kill_stack::kAttackPercent]);
}

int AnimalPlayerAttr::def() const {
    const auto& stacks = bap.player.lattr_value;
    // Does not reuse init_def(), which rounds the attribute page's way and may give a different
    // whole number.
    const int grown = AtBattleLevel(AtRoleLevel(bp.t_role->def, bp.t_role->def_add));
    return DefenceFrom(grown + stacks[kill_stack::kDefence], stacks[kill_stack::kDefencePercent]);
}

double AnimalPlayerAttr::defper() const {
    const int defence = def();
    // This value would make the divisor below zero.
    if (defence == -100) return 0;
    // In whole tenths of a percent, as the world counts.
    const int per_mille = defence * 1000 / (defence + 100);
    // Defence 50 gives 50000 / 150 = 333 in whole numbers, shown as 33.3.
    return per_mille / 10.0;
}

int AnimalPlayerAttr::speed() const {
    // The slowdown stays outside the cache, so it starts and ends with the fight. It also follows
    // the clamp: a player at the minimum of 10000 fights at 9000.
    return bp.is_fight() ? BattleOperation::toInt(speed1() * 0.9) : speed1();
}

int AnimalPlayerAttr::speed1() const {
    const auto& stacks = bap.player.lattr_value;
    return SpeedFrom(bp.t_role->speed + stacks[kill_stack::kSpeed], stacks[kill_stack::kSpeedPercent]);
}

int AnimalPlayerAttr::AtRoleLevel(int base, int growth) const {
    // Level 1 adds nothing; base 500 with growth 20 is 580 at level 5.
    return base + growth * (bap.player.role_level - 1);
}

/// Each battle level above the first adds one percent.
int AnimalPlayerAttr::AtBattleLevel(int value) const {
    // Level 1 leaves the value as it is, and level 11 makes 638 of 580.
    return BattleOperation::toInt((bap.player.level + 99) * value / 100.0);
}

/// The same growth, rounded as the attribute page rounds it.
int AnimalPlayerAttr::AtBattleLevelAsShown(int value) const {
    return BattleOperation::toInt((bap.player.level * 0.01 + 0.99) * value);
}

}  // namespace game
