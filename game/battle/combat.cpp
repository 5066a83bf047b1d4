// What a hit does. The order of the tests is also the order of the draws.

#include <cmath>
#include <numbers>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle/damage.h"
#include "game/data/tables/config.h"
#include "game/units/guid.h"

namespace game {
namespace {

enum KnockBackType { kAlongHeading = 1, kPullIn = 2, kPushOut = 3 };

// A sixth release pushes out the oldest, which keeps the list short.
constexpr std::size_t kRememberedReleases = 5;
/// A hit on the boss with at least this charge earns the larger energy reward.
constexpr int kStrongCharge = 20;

void ShowImmune(BattleAnimal& target) {
    if (BattlePlayers::jiasu) return;
    BattlePlayers::view().add_text(target, "[ffaa00]" + Config::get_t_script_str("BattlePlayers_001"),
                                   FloatingText::kImmune);
}

/// Makes a penguin or the boss take notice. False when the hit glances off: only throws hurt the boss.
bool Provoke(BattleAnimal& target, const battle_effect& be) {
    // The first player to hit a penguin stays its `attack_guid` while that is set. `Attack` calls
    // this before `WardsOff`, so a hit that is then dodged counts too.
    BattleAnimalMonster* penguin = target.as_monster();
    if (penguin && be.re_bp->as_player() && penguin->player.attack_guid.empty()) {
        penguin->player.attack_guid = be.re_bp->animal.guid;
    }
    if (!target.as_boss()) return true;
    // Tested before the boss is woken, so a skill that glances off leaves it asleep.
    if (!be.is_basic()) return false;
    if (target.animal.ai_state == boss_state::kAsleep) target.animal.ai_state = boss_state::kSeeking;
    return true;
}

/// Several projectiles of one release hurt a unit only once.
bool IsFirstHitOfRelease(battle_unit& target, const battle_effect& be) {
    if (be.row.type != effect_kind::kThrow) return true;
    auto& releases = target.bhit_tids;
    if (BattleOperation::table_has(releases, be.effect.re_tid)) return false;
    // Noted before `Attack` asks `WardsOff`, so a throw that is dodged uses up its whole release
    // for this unit.
    releases.push_back(be.effect.re_tid);
    if (releases.size() > kRememberedReleases) releases.erase(releases.begin());
    return true;
}

// Spends one of a player's charges to stop a hit. The buff goes with the last one: from 2 charges
// it stays, from 1 it is removed.
bool SpendShieldCharge(BattleAnimal& target) {
    if (!target.as_player()) return false;
    int& charges = target.as_player()->player.lattr_value[kill_stack::kShieldCharges];
    if (charges < 1) return false;
    if (--charges == 0) target.remove_buff(buff_ids::kShield);
    return true;
}

// The order spares the shield: a charge is spent only when neither the dodge nor `is_wudi()` has
// stopped the hit. With `may_dodge` false, as for skills, no dodge is drawn.
bool WardsOff(BattleAnimal& target, bool may_dodge) {
    return (may_dodge && BattleOperation::Chance(target.attr_value[slot::kDodgeChance])) ||
           target.attr->is_wudi() || SpendShieldCharge(target);
}

// The chance stands last, so it is drawn only for an energy skill that the target itself holds.
bool BlocksItsOwnSkill(BattleAnimal& target, const t_skill_effect& row) {
    const bool holds_it = target.as_player()
                              ? target.as_player()->player.skill_id == row.skill_id
                              : target.as_monster() && target.as_monster()->player.skill_id == row.skill_id;
    return row.skill_type == skill_kind::kEnergy && holds_it &&
           BattleOperation::Chance(target.attr_value[slot::kSameSkillBlockChance]);
}

/// Bookkeeping for achievements and the tutorial, before the damage is taken.
void NoteLocalPlayersHit(BattleAnimalPlayer& target, const battle_effect& be) {
    constexpr int kHealthyPercent = 20;
    constexpr int kChargedFrames = 20;
    if (target.hp_percent() > kHealthyPercent) target.mtk = true;
    if (!BattlePlayers::settings.is_newplayer_guide) return;
    // A skill is kind 2, a throw with a `pre_zhen` of 21 or more kind 1, and one with 20 or less
    // kind 0. `attack_num` is indexed by the kind, while `attack_state` holds 1 to 3.
    const int kind = !be.is_basic() ? 2 : be.effect.pre_zhen > kChargedFrames ? 1 : 0;
    target.attack_state = kind + 1;
    ++target.attack_num[kind];
}

/// Goes through single precision, which brings a negative result one nearer to 0. The checksum sees it.
int HpAfter(const BattleAnimal& target, int damage) {
    return BattleOperation::toIntSingle(static_cast<float>(target.animal.hp - damage));
}

// The number shown is the full damage, even when the unit is spared. A spared unit that would fall
// below 1 goes to half its full health: with 30 left of 1000, 50 damage leaves it at 500. Others
// may end at 0 or below, which the caller must settle.
void TakeDamage(BattleAnimal& target, Damage damage, bool is_spared) {
    BattlePlayers::ShowNumber(target, damage.amount,
                              damage.is_critical ? FloatingText::kCritical : FloatingText::kDamage);
    const int hp = HpAfter(target, damage.amount);
    target.set_hp(is_spared && hp < 1 ? BattleOperation::toInt(target.attr->max_hp() * 0.5) : hp, false);
}

// Heals by the damage rolled, not by what the target had left. A throw with 5 flat and 10 percent
// gives 25 for 200 damage. Whole division drops fractions, so 1 percent of 99 gives nothing.
void StealLife(const battle_effect& be, int damage) {
    BattleAnimal& attacker = *be.re_bp;
    if (attacker.is_die) return;
    const auto& slots = attacker.attr_value;
    const int gain = be.is_basic() ? slots[slot::kHealOnThrow] + damage * slots[slot::kThrowLifeSteal] / 100
                                   : damage * slots[slot::kSkillLifeSteal] / 100;
    attacker.set_hp(attacker.animal.hp + gain, true);
}

// The returned damage skips the attacker's defence. True means that the tests were passed, not
// that health was lost: 5 percent of 10 damage is 0 and still gives true.
bool Reflect(const BattleAnimal& target, BattleAnimal& attacker, int damage) {
    const int percent = target.attr_value[slot::kReflect];
    if (percent == 0 || attacker.is_die || attacker.attr->is_wudi()) return false;
    const int returned = damage * percent / 100;
    attacker.set_hp(attacker.animal.hp - returned, false);
    BattlePlayers::ShowNumber(attacker, returned, FloatingText::kDamage);
    return true;
}

// Call it after hp has run out and before `ResolveDeaths`: setting hp to 1 is what keeps the unit
// from being counted as dead.
void TryLastStand(BattleAnimal& unit) {
    if (!unit.as_player() || unit.attr->is_wudicd()) return;
    const std::optional<int> duration = unit.as_player()->get_talent_value(bonus_kind::kLastStand);
    if (!duration) return;
    unit.add_buff(buff_ids::kLastStand, 0, duration);
    unit.add_buff(buff_ids::kLastStandCooldown);
    unit.set_hp(1, false);
}

// Runs before `ResolveDeaths`, so the hit that kills the boss is rewarded too.
void RewardHitOnBoss(const BattleAnimal& target, const battle_effect& be) {
    BattleAnimalPlayer* thrower = be.re_bp->as_player();
    if (!thrower || target.animal.type != unit_type::Boss) return;
    if (const t_boss_attr* boss = Config::get_t_boss_attr(static_cast<int>(GuidNumber(target.animal.guid)))) {
        const bool is_strong = BattleOperation::calc_pre(*thrower, be.effect.pre_zhen) >= kStrongCharge;
        thrower->add_power(is_strong ? boss->xl_power : boss->patk_power);
    }
}

/// True when anybody died. When both do, the attacker dies first.
bool ResolveDeaths(BattleAnimal& attacker, BattleAnimal& target, bool was_reflected) {
    // `was_reflected` keeps an attacker who was already dead from dying again, as `Reflect` turns
    // the dead away. Both results are taken before the first `jisha`, so what that changes cannot
    // sway the second.
    const bool attacker_falls = was_reflected && attacker.animal.hp <= 0;
    const bool target_falls = target.animal.hp <= 0;
    if (attacker_falls) BattlePlayers::jisha(target, attacker);
    if (target_falls) BattlePlayers::jisha(attacker, target);
    return attacker_falls || target_falls;
}

// One successful resist draw stops both buffs, and it is made even when no buff is linked.
void Afflict(BattleAnimal& target, const battle_effect& be, const t_skill_xiaoguo& impact) {
    if (BattleOperation::Chance(target.attr_value[slot::kResistChance])) return;
    const BattleAnimal& attacker = *be.re_bp;
    const int bonus = attacker.buff_duration_bonus(be.row.skill_id);
    if (impact.link_buff > 0) target.add_buff(impact.link_buff, bonus);
    if (!be.is_basic()) return;
    // For a passive's buff the same sum is the duration itself, in milliseconds.
    if (const auto buff = attacker.get_bskill_value(bonus_kind::kBuffOnHit)) {
        target.add_buff(*buff, attacker.attr_value[slot::kBuffDuration], bonus);
    }
}

// Along the heading, the bonus is a percentage on top: 50 with a `jf_dis` of 200 gives 300.
// Pulling in aims for the effect's centre, pushing out for its edge: at 50 from the centre with a
// `range_param()` of 200, that is 50 inwards or 150 outwards.
void KnockBack(BattleAnimal& target, const battle_effect& be, const t_skill_xiaoguo& impact) {
    const battle_unit& unit = target.animal;
    const EffectState& state = be.effect;
    if (impact.jf_type == kAlongHeading) {
        const int bonus = be.re_bp->get_skill_attr_value(be.row.skill_id, skill_attr::kKnockBack);
        target.set_jf(state.r, BattleOperation::toInt((bonus / 100.0 + 1.0) * impact.jf_dis),
                      impact.jf_speed);
    } else if (impact.jf_type == kPullIn || impact.jf_type == kPushOut) {
        const int inwards =
            BattleOperation::toInt(std::atan2(state.y - unit.y, state.x - unit.x) * 180 / std::numbers::pi);
        const int distance =
            static_cast<int>(BattleOperation::get_distance(state.x, state.y, unit.x, unit.y));
        if (impact.jf_type == kPullIn)
            return target.set_jf(BattleOperation::checkr(inwards), distance, impact.jf_speed);
        target.set_jf(BattleOperation::checkr(inwards + 180), be.range_param() - distance, impact.jf_speed);
    }
}

void HitSnowman(BattleAnimalPlayer& snowman, const battle_effect& be, const t_skill_xiaoguo& impact) {
    BattlePlayers::view().PlaySnowmanAction(snowman, "injured");
    KnockBack(snowman, be, impact);
    if (be.is_counted() && be.row.skill_id == skill_ids::kThrow)
        BattlePlayers::progress().AttackXueRen(*be.re_bp->as_player());
}

/// A hit that nothing has stopped.
void Wound(BattleAnimal& target, battle_effect& be, const t_skill_xiaoguo& impact) {
    BattleAnimal& attacker = *be.re_bp;
    BattleAnimalPlayer* player = target.as_player();
    const Damage damage = RollEffectDamage(target, be, impact);
    if (player && be.is_local() && !player->is_local()) NoteLocalPlayersHit(*player, be);
    TakeDamage(target, damage, BattlePlayers::settings.is_newplayer_guide && target.mianyi >= 1);
    // Healing comes before the reflected damage, so it can keep the attacker alive through it.
    StealLife(be, damage.amount);

    const bool was_reflected = !be.is_basic() && Reflect(target, attacker, damage.amount);
    // An attacker left at exactly 0 gets no last stand.
    if (was_reflected && attacker.animal.hp < 0) TryLastStand(attacker);
    if (target.animal.hp <= 0) TryLastStand(target);
    RewardHitOnBoss(target, be);

    // A death on either side means no buffs, but the knock-back still follows.
    if (!ResolveDeaths(attacker, target, was_reflected)) Afflict(target, be, impact);
    KnockBack(target, be, impact);
    if (player) BattlePlayers::fillEffectInfo(*player, be);
}

}  // namespace

// `Provoke` comes before the visuals, so a hit that glances off shows only the immune text. The
// wards are asked after them, so a dodged hit still shows its effects.
void BattlePlayers::Attack(BattleAnimal& target, battle_effect& be, HitType atype) {
    if (atype == HitType::kHeal) return Recover(target, be);
    const EffectState& state = be.effect;
    if (!FindUnit(state.re_guid) || (be.re_bp->as_boss() && target.as_monster())) return;
    if (!Provoke(target, be)) return ShowImmune(target);

    Disappear(be, be.row.xiaoshi_effect2, true);
    if (be.row.hit_effect != 0) be.Spawn(be.row.hit_effect, be.position(), target.animal.guid);
    const t_skill_xiaoguo* impact = Config::get_t_skill_xiaoguo(be.row.link_xiaoguo);
    if (!impact) return;
    Disappear(be, be.Styled(impact->sj_effect, &t_fashion::hit_effect), true);

    // Handled before the release and ward tests, so each projectile can move a snowman and none
    // uses up a shield charge.
    if (target.as_player() && target.animal.is_xueren) return HitSnowman(*target.as_player(), be, *impact);
    if (me && state.re_guid == me->player.guid) view().Flash(target);
    if (!IsFirstHitOfRelease(target.animal, be)) return;
    if (WardsOff(target, be.is_basic()) || BlocksItsOwnSkill(target, be.row)) return ShowImmune(target);
    Wound(target, be, *impact);
}

// Healing uses attack but no defence, charge or critical: 150 attack with a `dmg_per` of 50 and a
// `dmg_gd` of 20 heals 95. The result is at least 1.
void BattlePlayers::Recover(BattleAnimal& target, battle_effect& be) {
    const t_skill_xiaoguo* impact = Config::get_t_skill_xiaoguo(be.row.link_xiaoguo);
    if (!impact || !FindUnit(be.effect.re_guid)) return;
    const BattleAnimal& healer = *be.re_bp;
    const int heal = std::max(healer.attr->atk() * impact->dmg_per / 100 + impact->dmg_gd, 1);
    target.set_hp(target.animal.hp + heal, true);
    if (impact->link_buff > 0)
        target.add_buff(impact->link_buff, healer.buff_duration_bonus(be.row.skill_id));
}

// A penguin's strike ends the target's `is_yinshen()` state before the wards are asked, so even a
// dodged strike does so. A snowman only plays its action. Unlike `Wound`, this brings no buffs and
// no knock-back.
void BattlePlayers::AttackPenguin(BattleAnimalPlayer& target, BattleAnimalMonster& penguin) {
    if (target.player.is_xueren) return view().PlaySnowmanAction(target, "injured");
    if (target.attr->is_yinshen()) target.remove_yinshen_buff();
    if (WardsOff(target, true)) return ShowImmune(target);

    const Damage damage = RollStrikeDamage(target, penguin);
    TakeDamage(target, damage, false);
    const bool was_reflected = Reflect(target, penguin, damage.amount);
    if (target.player.hp < 1) TryLastStand(target);
    ResolveDeaths(penguin, target, was_reflected);
}

}  // namespace game
