// Whether a unit may release a skill, and what that costs it.

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

/// How far beyond its range a circle may be aimed.
constexpr int kAimSlack = 5000;
constexpr int kMinSnowmanMs = 1000;
/// The tutorial dates an energy skill's cooldown this many frames back.
constexpr int kTutorialHeadStart = 300;

struct Aim {
    WorldPoint target;
    int r = 0;
};

// The flag counts for players alone, whatever the record of another unit holds.
bool IsSnowman(const BattleAnimal& bp) { return bp.as_player() && bp.animal.is_xueren; }

Aim AimOf(const BattleAnimal& bp, int x, int y, int r) {
    // This state reverses the aim by mirroring the target through the unit: at (100, 100), a
    // request for (130, 90) becomes (70, 110), and the heading turns by 180 to match.
    if (!bp.attr->is_hunluan()) return {{x, y}, BattleOperation::checkr(r)};
    return {{2 * bp.animal.x - x, 2 * bp.animal.y - y}, BattleOperation::checkr(r + 180)};
}

bool MayRelease(const BattleAnimal& bp, const t_skill& skill, const Aim& aim) {
    const battle_unit& unit = bp.animal;
    if (!bp.can_do()) return false;
    // The snowman skill is exempt from this check, since otherwise a snowman could never use it to
    // leave the form.
    const bool is_busy = unit.re_state >= release_phase::kStarted || IsSnowman(bp);
    if (is_busy && skill.type != skill_kind::kSnowman) return false;
    return skill.release_type != release_kind::kCircle ||
           !BattleOperation::check_distance(unit.x, unit.y, aim.target.x, aim.target.y,
                                            skill.get_range(bp) + kAimSlack);
}

/// Some skills choose their own target, whatever was asked for.
Aim FinalAim(const BattleAnimal& bp, const t_skill& skill, Aim aim) {
    const battle_unit& unit = bp.animal;
    if (skill.release_type == release_kind::kOnTheSpot) return {unit.position(), unit.r};
    if (skill.release_type == release_kind::kArrow && skill.link_effect > 0) {
        const t_skill_effect* effect = Config::get_t_skill_effect(skill.link_effect);
        // A lob goes to the full range along its heading, so the distance that was asked for has
        // no effect.
        if (effect && effect->type == effect_kind::kLob) {
            aim.target = BattleOperation::add_distance2(unit.x, unit.y, aim.r, skill.get_range(bp));
        }
    }
    return aim;
}

/// The skill's entry in the unit's cooldown lists, made on first use.
int& CooldownStamp(battle_unit& unit, int skill_id) {
    // The two lists are parallel: the id at an index belongs to the stamp at the same index, so
    // they must grow and be cleared together. The returned reference points into the second list
    // and dies if that list grows or is cleared while Release1 still holds it.
    const std::size_t index = std::ranges::find(unit.save_re_id, skill_id) - unit.save_re_id.begin();
    if (index == unit.save_re_id.size()) {
        unit.save_re_id.push_back(skill_id);
        unit.save_re_zhen.push_back(kNeverReleased);
    }
    return unit.save_re_zhen[index];
}

bool IsCooling(const BattleAnimal& bp, const t_skill& skill, int stamp) {
    // Leaving the form does not wait for the cooldown; ToggleSnowman applies its own minimum time
    // instead.
    if (skill.type == skill_kind::kSnowman && IsSnowman(bp)) return false;
    // Widened before the subtraction, so that neither the difference nor its product with the
    // frame time is computed in int.
    std::int64_t elapsed = (std::int64_t{BattlePlayers::zhen} - stamp) * kFrameMs;
    // Attack speed makes the waiting time count for more: at half kAttackSpeedUnit, 1000 ms count
    // as 1500.
    if (skill.type == skill_kind::kBasic)
        elapsed = (bp.attr->aspeed() + kAttackSpeedUnit) * elapsed / kAttackSpeedUnit;
    // Equality still counts as cooling, so even a cooldown of 0 blocks a second release in the
    // same frame.
    return elapsed <= skill.get_cd(bp);
}

void BeginEnergySkill(BattleAnimal& bp, int& stamp) {
    bp.yy(voice::kSkill);
    const bool heals_fully = BattleOperation::Chance(bp.attr_value[slot::kFullHealChance]);
    bp.set_hp(heals_fully ? bp.attr->max_hp() : bp.animal.hp + bp.attr_value[slot::kHealOnSkill], true);
    // Leaving the old stamp in place is what skips the cooldown, since that stamp has already been
    // waited out.
    if (BattleOperation::Chance(bp.attr_value[slot::kNoCooldownChance])) return;
    stamp = BattlePlayers::zhen - (BattlePlayers::settings.is_newplayer_guide ? kTutorialHeadStart : 0);
}

/// False when the player has left the form, which ends the release and costs nothing.
bool ToggleSnowman(BattleAnimalPlayer& bp, int& stamp) {
    battle_player& player = bp.player;
    if (!player.is_xueren) {
        BattlePlayers::MakeXueren(bp, true, false);
        // One frame number serves two purposes: xueren_zhen measures the time in the form, and the
        // stamp measures the cooldown.
        player.xueren_zhen = stamp = BattlePlayers::zhen;
        if (bp.is_counted()) bp.achieveRecords.useXueren = true;
        return true;
    }
    if (BattlePlayers::MsSince(player.xueren_zhen) < kMinSnowmanMs) return true;
    BattlePlayers::MakeXueren(bp, false, false);
    stamp = BattlePlayers::zhen;
    // The caller skips StartPhases after a false result, so a release still in progress has to be
    // ended here.
    player.re_state = release_phase::kIdle;
    return false;
}

void BeginAttack(BattleAnimal& bp, int& stamp) {
    bp.animal.rtime = stamp = BattlePlayers::zhen;
    // Freezes the charge for this throw, because PreRelease1 resets the running counter while the
    // phases may still need the value.
    if (BattleAnimalPlayer* thrower = bp.as_player())
        thrower->player.re_pre_zhen1 = thrower->player.re_pre_zhen;
}

void BuffSelf(BattleAnimal& bp, const t_skill& skill) {
    const t_skill_effect* effect =
        skill.link_effect > 0 ? Config::get_t_skill_effect(skill.link_effect) : nullptr;
    // A missing link or row gives no buff, yet the release has already been stamped and is still
    // paid for.
    if (!effect) return;
    if (!effect->effect.empty()) BattlePlayers::view().Attach(bp, kAttachPoint, effect->effect);
    const t_skill_xiaoguo* impact = Config::get_t_skill_xiaoguo(effect->link_xiaoguo);
    if (impact && impact->link_buff > 0) {
        bp.add_buff(impact->link_buff, bp.buff_duration_bonus(effect->skill_id), effect->time);
    }
}

void StartPhases(BattleAnimal& bp, int skill_id, const Aim& aim) {
    battle_unit& unit = bp.animal;
    unit.re_id = skill_id;
    unit.re_level = bp.get_skill_level(skill_id);
    // Set together with a zero time so that AdvanceRelease begins at the wind-up and plays the
    // action once.
    unit.re_state = release_phase::kStarted;
    unit.re_time = 0;
    unit.re_x = aim.target.x;
    unit.re_y = aim.target.y;
    unit.re_r = unit.attackr = aim.r;
    // LaunchEffects passes this number on with the effects it adds, so the shots of one volley
    // share it and the next release gets another.
    ++unit.re_tid;
}

/// A picked-up skill is used up, and takes every full cell of energy with it.
void PayFor(BattleAnimalPlayer& bp, const t_skill& skill) {
    if (skill.id == bp.player.skill_id) bp.player.skill_id = bp.player.skill_level = 0;
    // Other energy skills pay by their level instead of the cost in the row. Sprint and the
    // remaining kinds pay the cost, so a cost of 2 takes 2 * POWERUP.
    const bool takes_all = skill.type == skill_kind::kEnergy && skill.id != skill_ids::kSprint;
    bp.add_power(-(takes_all ? bp.get_skill_level(skill.id) : skill.cost) * BattlePlayers::POWERUP);
}

}  // namespace

// Works in a fixed order: checks, cooldown, the start that belongs to the kind of skill, then the
// buff or phases, and payment last. A request refused by the checks or the cooldown changes no
// energy, buff or stamp. Distance is judged on the requested aim, before FinalAim may replace the
// target.
void BattlePlayers::Release1(BattleAnimal& bp, int id, int x, int y, int r) {
    const Aim asked = AimOf(bp, x, y, r);
    const t_skill* skill = bp.skill_row(id);
    if (!skill || !MayRelease(bp, *skill, asked)) return;
    const Aim aim = FinalAim(bp, *skill, asked);
    int& stamp = CooldownStamp(bp.animal, id);
    if (IsCooling(bp, *skill, stamp)) return;

    BattleAnimalPlayer* player = bp.as_player();
    // Comes after the refusals, so a release that is turned down does not cost the unit this buff.
    if (bp.attr->is_yinshen()) bp.remove_yinshen_buff();
    if (player && player->is_counted() && skill->type != skill_kind::kBasic)
        player->achieveRecords.IsUseSkill = true;

    if (skill->type == skill_kind::kEnergy) {
        BeginEnergySkill(bp, stamp);
    } else if (skill->type == skill_kind::kSnowman) {
        // Units other than players cannot take the form. Returning here also skips the phases and
        // the payment.
        if (!player || !ToggleSnowman(*player, stamp)) return;
    } else {
        BeginAttack(bp, stamp);
    }

    // A self buff takes hold at once and never enters the phases, so it has no wind-up or
    // recovery.
    if (skill->release_type == release_kind::kSelfBuff) {
        BuffSelf(bp, *skill);
    } else {
        StartPhases(bp, id, aim);
    }
    if (player) PayFor(*player, *skill);
}

}  // namespace game
