/*
 * Advances each unit by one frame: buffs and ticks first, then one kind of movement. A jump goes
 * before the snowman state, and that before releases and walking, so a unit in the air neither
 * walks nor melts. Whatever may have moved the unit ends in UpdateCell, which brings its grid
 * entry and its cover up to date with the new position.
 */
#include <array>
#include <span>

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle/release_phases.h"

namespace game {
namespace {

constexpr int kBuffPeriod = 4;
constexpr int kSnowmanMs = 10000;
constexpr int kTutorialSnowmanMs = 20000;
/// A unit walks at its speed divided by this.
constexpr double kWalkDivisor = 1.2;

/// The turns to try, straight on first. A slide keeps to its side, so that the unit does not dither at a
/// wall.
std::span<const int> TurnsToTry(int slide) {
    static constexpr std::array kEitherWay = {0, 30, -30, 60, -60, 90, -90, 120, -120};
    static constexpr std::array kLeft = {0, 30, 60, 90};
    static constexpr std::array kRight = {0, -30, -60, -90};
    if (slide == 0) return kEitherWay;
    return slide > 0 ? kLeft : kRight;
}

// Returns true only if the unit moved. If every turn is blocked, position and r_py stay as they
// were.
bool Walk(BattleAnimal& bp) {
    battle_unit& unit = bp.animal;
    if (!unit.is_move || (bp._lock && unit.re_state != release_phase::kIdle)) return false;

    const int pace = BattleOperation::toInt(bp.attr->speed() / kWalkDivisor);
    for (const int turn : TurnsToTry(unit.r_py)) {
        const int heading = BattleOperation::checkr(unit.r + turn);
        const WorldPoint next = BattleOperation::add_distance(unit.x, unit.y, heading, pace, kFrameMs);
        if (!BattleGrid::can_move(next.x, next.y)) continue;
        unit.SetPosition(next);
        // Remembered for the next frame: after a turn of 30 only 0, 30, 60 and 90 are tried. Once
        // straight on works, this is 0 again and both sides are open.
        unit.r_py = turn;
        return true;
    }
    return false;
}

void Fly(BattleAnimal& bp) {
    battle_unit& unit = bp.animal;
    unit.SetPosition(BattleOperation::add_distance(unit.x, unit.y, unit.jf_r, unit.jf_speed, kFrameMs));
    bp.UpdateJumpProgress();
    if (bp.jf_pt < 1) return;
    // Lands exactly on the target, whatever the last step's rounding or overshoot.
    unit.SetPosition({unit.jf_xx, unit.jf_yy});
    unit.is_jf = false;
}

void MeltWhenDue(BattleAnimalPlayer& snowman) {
    if (BattlePlayers::MsSince(snowman.player.xueren_zhen) >= BattlePlayers::SnowmanMs()) {
        BattlePlayers::Release1(snowman, skill_ids::kSnowman, 0, 0, 0);
    }
}

}  // namespace

int BattlePlayers::SnowmanMs() { return settings.is_newplayer_guide ? kTutorialSnowmanMs : kSnowmanMs; }

void BattlePlayers::do_player() { ForEachUnit(do_player1); }

void BattlePlayers::do_player1(BattleAnimal& bp) {
    battle_unit& unit = bp.animal;
    if (zhen % kBuffPeriod == 0) bp.do_buff();
    bp.do_tick();
    const bool may_act = bp.can_do();
    // Drops a running release when the unit cannot act. A jump under way still goes on below.
    if (!may_act) unit.re_state = release_phase::kIdle;

    if (unit.is_jf) {
        Fly(bp);
        UpdateCell(bp);
    } else if (unit.is_xueren && bp.as_player()) {
        MeltWhenDue(*bp.as_player());
    } else if (may_act) {
        const bool dashed = unit.re_state >= release_phase::kStarted && AdvanceRelease(bp);
        // Kept apart from the line above: joined by || in one expression, a dash would skip the
        // walk.
        const bool walked = Walk(bp);
        if (dashed || walked) UpdateCell(bp);
    }
}

void BattlePlayers::UpdateCell(BattleAnimal& bp) {
    const battle_unit& unit = bp.animal;
    BattleGrid::add(grid_type::et_player, unit.guid, unit.x, unit.y, bp.grid_mark);
    bp.cao = BattleGrid::get_cao(unit.x, unit.y);
}

}  // namespace game
