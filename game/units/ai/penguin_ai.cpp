/*
 * Runs penguins as state machines, one step per call, with the row's type choosing the behaviour.
 * Idle penguins stand or patrol until a foe alarms them; the small kind then flees, while the
 * other two alternate between judging the foe and taking one step or strike. The state, its frame
 * budget `totalZhen` and the foe's `attack_guid` live in the unit, so they carry over from call to
 * call. A change of state mostly takes effect on the next call.
 */
#include "game/data/tables/config.h"
#include "game/units/ai/steering.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

enum PenguinKind { kSmall = 1, kMiddle = 2, kBig = 3 };

// The values of `ai_state` differ by kind, and travel in snapshots.
constexpr int kIdle = 0;
constexpr int kAlarmed = 1;  ///< The small kind flees; the others wait, then judge what to do.

struct Pastimes {
    int patrol = 0;
    int stand = 0;
};
constexpr Pastimes kSmallPastimes{.patrol = 2, .stand = 3};
constexpr Pastimes kFighterPastimes{.patrol = 4, .stand = 5};

struct FightStates {
    int approach = 0;
    int attack = 0;
};
// State 2 is a strike here, an approach for the big kind and a patrol for the small one, so a
// state can only be read together with the kind.
constexpr FightStates kMiddleFight{.approach = 3, .attack = 2};
constexpr FightStates kBigFight{.approach = 2, .attack = 3};

constexpr int kFleeFrames = 60;
constexpr int kFramesAfterStrike = 5;
constexpr std::int64_t kStrikingDistance = 10000;
/// An `is_ai` above this is a creature's.
constexpr int kHighestRobotLevel = 100;

const t_penguin& RowOf(const BattleAnimalMonster& bp) { return Config::penguins.at(bp.player.monster_id); }

BattleAnimal* Foe(const BattleAnimalMonster& bp) { return BattlePlayers::FindUnit(bp.player.attack_guid); }

// Measured from the birth point and not from where the penguin stands, so a chase does not carry
// the territory along.
std::vector<BattleAnimal*> UnitsInTerritory(const BattleAnimalMonster& bp) {
    return BattlePlayers::UnitsNear(bp.player.birth_x, bp.player.birth_y, bp.player.eyeRange);
}

/// Of equally near units, the first. Null when there is none.
BattleAnimal* Nearest(const BattleAnimal& bp, const std::vector<BattleAnimal*>& units) {
    const auto distance = [&bp](const BattleAnimal* unit) {
        return SquaredDistance(bp, unit->animal.position());
    };
    return units.empty() ? nullptr : *std::ranges::min_element(units, {}, distance);
}

// The territory limits who counts, but the nearest is then measured from the penguin itself. Dead
// and invisible players are passed over.
BattleAnimal* NearestPrey(const BattleAnimalMonster& bp) {
    std::vector<BattleAnimal*> units = UnitsInTerritory(bp);
    std::erase_if(units, [](const BattleAnimal* unit) {
        return !unit->as_player() || unit->is_die || unit->attr->is_yinshen();
    });
    return Nearest(bp, units);
}

/// Counts a frame off the state's budget; false when none was left.
bool SpendFrame(battle_unit& unit) {
    // A budget of 3 yields true three times and false on the fourth call.
    if (unit.totalZhen < 1) return false;
    --unit.totalZhen;
    return true;
}

// The guid has to go along with the state: a foe that could still be found would raise the alarm
// again once the penguin is at leisure.
void ForgetFoe(battle_monster& penguin) {
    penguin.EnterAiState(kIdle);
    penguin.attack_guid.clear();
}

void SettleHere(BattleAnimalMonster& bp) {
    HaltIfMoving(bp);
    ForgetFoe(bp.player);
    bp.player.SetHome(bp.player.position());
}

void RaiseAlarm(BattleAnimalMonster& bp) {
    HaltIfMoving(bp);
    bp.player.EnterAiState(kAlarmed);
}

void BeginPastime(BattleAnimalMonster& bp, Pastimes states, bool stands) {
    battle_monster& penguin = bp.player;
    if (stands) {
        const t_penguin& row = RowOf(bp);
        return penguin.EnterAiState(
            states.stand, BattleOperation::random(row.mint * kFramesPerSecond, row.maxt * kFramesPerSecond));
    }
    const WorldPoint goal = BattleOperation::GetPenguinPatrolPoint(bp);
    const auto seconds =
        BattleOperation::get_distance(penguin.x, penguin.y, goal.x, goal.y) / bp.attr->speed();
    // The cast drops the part of a second: 47000 units at speed 20000 take 2.35 seconds and get 2
    // seconds of frames. The walk may therefore end short of the goal, and one of under a second
    // gets no frames at all.
    penguin.EnterAiState(states.patrol, static_cast<int>(seconds) * kFramesPerSecond, goal);
}

/// One frame of standing or patrolling; false when the penguin is doing neither.
bool RunPastime(BattleAnimalMonster& bp, Pastimes states) {
    battle_monster& penguin = bp.player;
    if (penguin.ai_state != states.patrol && penguin.ai_state != states.stand) return false;
    // The frame that finds the budget empty still counts as handled: it halts the penguin and
    // makes it idle, and the next pastime is chosen on the next call.
    const bool goes_on = SpendFrame(penguin);
    if (goes_on && penguin.ai_state == states.patrol) {
        WalkTowards(bp, penguin.ai_goal());
    } else {
        HaltIfMoving(bp);
    }
    if (!goes_on) penguin.EnterAiState(kIdle);
    return true;
}

bool IsAtLeisure(const battle_monster& fighter) {
    return fighter.ai_state == kFighterPastimes.patrol || fighter.ai_state == kFighterPastimes.stand;
}

bool RunFighterPastime(BattleAnimalMonster& bp) {
    if (bp.player.ai_state == kIdle)
        BeginPastime(bp, kFighterPastimes, BattleOperation::Chance(RowOf(bp).standp));
    return RunPastime(bp, kFighterPastimes);
}

/// Runs roughly away from the nearest player, or from a wall that is nearer still.
void TurnToFlee(BattleAnimalMonster& bp) {
    std::vector<BattleAnimal*> threats = BattlePlayers::UnitsNear(bp.player.x, bp.player.y, 1);
    std::erase_if(threats, [&](const BattleAnimal* unit) {
        return unit == &bp || unit->animal.is_ai > kHighestRobotLevel;
    });
    const BattleAnimal* threat = Nearest(bp, threats);
    if (!threat) return;

    WorldPoint danger = threat->animal.position();
    const std::optional<WorldPoint> wall = BattlePlayerAI::GetNearWallDis(bp);
    if (wall && SquaredDistance(bp, *wall) < SquaredDistance(bp, danger)) danger = *wall;
    // The turn is added to the heading towards the danger, so every result points into the half
    // turned away from it. With danger at 10 degrees, a draw of 180 gives 190, straight away from
    // it.
    BattlePlayers::Move1(bp, HeadingTo(bp, danger) + BattleOperation::random(90, 270));
}

void Engage(BattleAnimalMonster& bp, const BattleAnimal& foe, FightStates states) {
    // Compares squares, which spares a root. A foe at exactly 10000 is still approached; at 9999
    // it is struck.
    const bool is_far = SquaredDistance(bp, foe.animal.position()) >= kStrikingDistance * kStrikingDistance;
    bp.player.EnterAiState(is_far ? states.approach : states.attack);
}

/// One step or one strike, after which the penguin judges again.
void Fight(BattleAnimalMonster& bp, FightStates states, bool spares_snowmen) {
    battle_monster& penguin = bp.player;
    // Kept because EnterAiState overwrites the state, and the last line must still know which
    // action was taken.
    const bool attacks = penguin.ai_state == states.attack;
    if (!attacks && penguin.ai_state != states.approach) return;
    const BattleAnimal* foe = Foe(bp);
    if (!foe || (attacks && spares_snowmen && foe->animal.is_xueren)) return ForgetFoe(penguin);

    if (attacks) {
        HaltIfMoving(bp);
        BattlePlayers::Release1(bp, penguin.skill_id, penguin.x, penguin.y,
                                HeadingTo(bp, foe->animal.position()));
    } else {
        WalkTowards(bp, foe->animal.position());
    }
    // After a strike come 5 frames of waiting, one of judging and then the next strike, so strikes
    // are 7 frames apart. After a step the very next frame judges.
    penguin.EnterAiState(kAlarmed, attacks ? kFramesAfterStrike : 0);
}

}  // namespace

void BattlePlayerAI::PenguinAI(BattleAnimalMonster& bp) {
    if (bp.is_die) return;
    switch (RowOf(bp).type) {
        case kSmall:
            return SmallPenguinAI(bp);
        case kMiddle:
            return MidPenguinAI(bp);
        case kBig:
            return BigPenguinAI(bp);
    }
}

void BattlePlayerAI::SmallPenguinAI(BattleAnimalMonster& bp) {
    battle_monster& penguin = bp.player;
    // A penguin already fleeing is left out, so a foe that is still known does not refill the 60
    // frames.
    if (penguin.ai_state != kAlarmed && Foe(bp)) return penguin.EnterAiState(kAlarmed, kFleeFrames);
    if (penguin.ai_state == kIdle) BeginPastime(bp, kSmallPastimes, RowOf(bp).standp >= 1);
    if (RunPastime(bp, kSmallPastimes) || penguin.ai_state != kAlarmed) return;

    if (penguin.totalZhen < 1) return SettleHere(bp);
    // Turns on even counts only, from 60 down to 2, which makes 30 turns in one flight.
    if (penguin.totalZhen % 2 == 0) TurnToFlee(bp);
    --penguin.totalZhen;
}

void BattlePlayerAI::MidPenguinAI(BattleAnimalMonster& bp) {
    battle_monster& penguin = bp.player;
    // Must come before the pastime, which would otherwise use up the frame. An idle penguin is not
    // at leisure yet, so it starts a pastime first and is alarmed a frame later.
    if (IsAtLeisure(penguin) && Foe(bp)) return RaiseAlarm(bp);
    if (RunFighterPastime(bp)) return;
    if (penguin.ai_state != kAlarmed) return Fight(bp, kMiddleFight, false);
    if (SpendFrame(penguin)) return;

    BattleAnimal* foe = Foe(bp);
    // A foe that left the territory, died or became a snowman ends the fight, and the penguin
    // makes the place it has reached its home.
    if (!foe || foe->is_die || foe->animal.is_xueren ||
        !BattleOperation::table_has(UnitsInTerritory(bp), foe)) {
        return SettleHere(bp);
    }
    Engage(bp, *foe, kMiddleFight);
}

void BattlePlayerAI::BigPenguinAI(BattleAnimalMonster& bp) {
    battle_monster& penguin = bp.player;
    if (penguin.ai_state == kIdle || IsAtLeisure(penguin)) {
        // Without a recorded foe, prey in the territory is enough to raise the alarm; this kind
        // need not be attacked first.
        if (penguin.attack_guid.empty() ? NearestPrey(bp) : Foe(bp)) return RaiseAlarm(bp);
    }
    if (RunFighterPastime(bp)) return;
    if (penguin.ai_state != kAlarmed) return Fight(bp, kBigFight, true);
    if (SpendFrame(penguin)) return;

    const BattleAnimal* prey = NearestPrey(bp);
    if (!prey) {
        // Unlike SettleHere, this leaves the home where it was.
        HaltIfMoving(bp);
        return ForgetFoe(penguin);
    }
    // The target is chosen afresh at each judgement, so it can differ from the unit that raised
    // the alarm.
    penguin.attack_guid = prey->animal.guid;
    Engage(bp, *prey, kBigFight);
}

}  // namespace game
