/*
 * Carries a started release through its phases, one frame per call. AdvanceRelease adds the
 * frame's time, plays the action at the start, and moves on when FinishPhase finds the current
 * duration used up. The end of the wind-up triggers Launch, which sends out the linked effect or
 * lets a monster strike around itself. Phase, elapsed time, target and heading live in the unit,
 * so nothing is kept here between frames.
 */
#include "game/battle/release_phases.h"

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr int kFromTheHand = 1;  ///< `t_skill_effect::release_pos`.
// Where the hand is, in body radii.
constexpr double kHandAhead = 2.5;
constexpr double kHandAside = 0.5;

constexpr int kChargedThrowLevel = 2;

struct Volley {
    int count = 1;
    int spacing = 20;  ///< Degrees.
};

/// A fully charged throw goes by its skill's second row, where there is one.
const t_skill& ChargedVariant(const BattleAnimal& bp, const t_skill& skill) {
    const BattleAnimalPlayer* thrower = bp.as_player();
    // Units that are not players have no charge and keep the plain row, as does a throw charged
    // below 100.
    if (!thrower || BattleOperation::calc_pre(bp, thrower->player.re_pre_zhen1) < 100) return skill;
    const t_skill* charged = Config::get_t_skill(skill.id, kChargedThrowLevel);
    return charged ? *charged : skill;
}

void PlayReleaseAction(BattleAnimal& bp, const t_skill& skill) {
    if (skill.action.empty()) return;
    if (skill.type != skill_kind::kBasic) return BattlePlayers::action(bp, skill.action, 1.0f, 0);
    if (skill.action != "attack01") return BattlePlayers::action(bp, skill.action);

    // Matches the faster clock that AdvanceRelease gives basic attacks: an attack speed of half
    // kAttackSpeedUnit plays the action at 1.5.
    const float speed = 1 + static_cast<float>(bp.attr->aspeed()) / kAttackSpeedUnit;
    BattlePlayers::action(bp, bp.aaction ? "attack01" : "attack01a", speed);
    bp.aaction = !bp.aaction;
}

WorldPoint LaunchPoint(const BattleAnimal& bp, const t_skill_effect& effect) {
    const battle_unit& unit = bp.animal;
    if (effect.release_pos != kFromTheHand) return unit.position();
    const WorldPoint ahead = BattleOperation::add_distance2(unit.x, unit.y, unit.re_r, bp.ur() * kHandAhead);
    return BattleOperation::add_distance2(ahead.x, ahead.y, BattleOperation::checkr(unit.re_r - 90),
                                          bp.ur() * kHandAside);
}

Volley VolleyOf(const BattleAnimal& bp, const t_skill& skill, const t_skill_effect& effect) {
    if (effect.type != effect_kind::kThrow) return {};
    // Other skills take the number and spread of their shots from the effect's row, where a number
    // below 1 means a single shot.
    if (skill.type != skill_kind::kBasic)
        return effect.fl_num < 1 ? Volley{} : Volley{effect.fl_num, effect.fl_r};
    const int chance = bp.attr_value[slot::kTripleThrowChance];
    // Chance is not called at all for a value below 1. Three shots keep the default spacing of 20
    // degrees.
    return {.count = chance >= 1 && BattleOperation::Chance(chance) ? 3 : 1};
}

void LaunchEffects(BattleAnimal& bp, const t_skill& skill) {
    const t_skill_effect* effect = Config::get_t_skill_effect(skill.link_effect);
    if (!effect) return;
    const battle_unit& unit = bp.animal;
    const WorldPoint origin = LaunchPoint(bp, *effect);
    const Volley volley = VolleyOf(bp, skill, *effect);

    // Centred on the aim only for a spacing of 20 degrees.
    const int first_heading = unit.re_r + 10 - 10 * volley.count;
    // With a heading of 90 and three shots, the first heading is 90 + 10 - 30 = 70, and the shots
    // leave at 70, 90 and 110. A single shot leaves at 90.
    for (int i = 0; i < volley.count; ++i) {
        BattlePlayers::add_effect(unit.re_tid, unit.camp, effect->id, origin.x, origin.y, unit.re_x,
                                  unit.re_y, first_heading + i * volley.spacing, unit.guid, kFollowNobody,
                                  BattleOperation::toInt(bp.ur() * kHandAhead));
    }
    BattlePlayers::change_effect_list();
}

/// Reaches every player in the cells around the penguin, however far off in them.
void StrikeAround(BattleAnimalMonster& penguin, const t_skill& skill) {
    for (BattleAnimal* unit :
         BattlePlayers::UnitsNear(penguin.player.x, penguin.player.y, skill.get_range(penguin))) {
        if (unit->as_player() && !unit->is_die) BattlePlayers::AttackPenguin(*unit->as_player(), penguin);
    }
}

void Launch(BattleAnimal& bp, const t_skill& skill) {
    // A linked effect takes precedence over the release type. A skill with neither a link nor a
    // creature strike launches nothing.
    if (skill.link_effect > 0) {
        LaunchEffects(bp, skill);
    } else if (skill.release_type == release_kind::kCreatureStrike && bp.as_monster()) {
        StrikeAround(*bp.as_monster(), skill);
    }
}

bool Dash(battle_unit& unit, const t_skill& skill) {
    const WorldPoint next =
        BattleOperation::add_distance(unit.x, unit.y, unit.re_r, skill.wy_speed, kFrameMs);
    // A step that leads nowhere or into a blocked spot leaves the unit standing, but the dash
    // still lasts its full time.
    if (next == unit.position() || !BattleGrid::can_move(next.x, next.y)) return false;
    unit.SetPosition(next);
    return true;
}

/// Moves on from `phase` when its time is up; the surplus carries over.
bool FinishPhase(battle_unit& unit, int phase, int duration, int next_phase) {
    // The test is strict, so a phase ends with at least 1 left over, which is enough to pass a
    // following phase of length 0 in the same frame. With 130 elapsed of 100, the next phase
    // starts at 30.
    if (unit.re_state != phase || unit.re_time <= duration) return false;
    unit.re_time -= duration;
    unit.re_state = next_phase;
    return true;
}

}  // namespace

bool AdvanceRelease(BattleAnimal& bp) {
    using namespace release_phase;
    battle_unit& unit = bp.animal;
    const t_skill* row = Config::get_t_skill(unit.re_id, unit.re_level, bp.get_skill_level_add(unit.re_id));
    if (!row) return false;

    const bool is_basic = row->type == skill_kind::kBasic;
    // Attack speed shortens the phases of a basic attack by letting its time run faster, while the
    // durations in the row stay as they are.
    unit.re_time +=
        is_basic ? (bp.attr->aspeed() + kAttackSpeedUnit) * kFrameMs / kAttackSpeedUnit : kFrameMs;
    // Chosen anew each frame from re_pre_zhen1, which BeginAttack copied at the release, so a new
    // charge begun meanwhile does not alter this throw.
    const t_skill& skill = is_basic ? ChargedVariant(bp, *row) : *row;
    if (skill.hy_td_time > 0) bp._lock = true;

    if (unit.re_state == kStarted) {
        unit.re_state = kWindUp;
        PlayReleaseAction(bp, skill);
    }
    // FinishPhase succeeds once per wind-up, which keeps Launch from firing again in later frames.
    // A skill without dash time goes straight to recovery.
    if (FinishPhase(unit, kWindUp, skill.qy_action_time, skill.wy_time > 0 ? kDash : kRecovery))
        Launch(bp, skill);
    FinishPhase(unit, kDash, skill.wy_time, kRecovery);
    // Reached with the dash still running; the frame in which it runs out makes no step.
    if (unit.re_state == kDash) return Dash(unit, skill);
    if (FinishPhase(unit, kRecovery, skill.hy_td_time, kIdle)) {
        bp._lock = false;
        // A standing unit ends up facing where it released, while a moving one keeps the heading
        // of its movement.
        if (!unit.is_move) unit.r = unit.re_r;
    }
    return false;
}

}  // namespace game
