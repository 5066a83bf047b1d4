/*
 * Turns a unit and a target point into a distance, a heading or an order to BattlePlayers.
 */
#pragma once

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"

// The few moves and measures that every kind of AI shares.

namespace game {

// Compare it with a squared limit, as the callers do.
inline std::int64_t SquaredDistance(const BattleAnimal& bp, WorldPoint point) {
    return BattleOperation::get_distance2(bp.animal.x, bp.animal.y, point.x, point.y);
}

inline int HeadingTo(const BattleAnimal& bp, WorldPoint point) {
    return BattleOperation::get_r(bp.animal.x, bp.animal.y, point.x, point.y);
}

inline void WalkTowards(BattleAnimal& bp, WorldPoint point) {
    BattlePlayers::Move1(bp, HeadingTo(bp, point));
}

inline void ReleaseAt(BattleAnimal& bp, int skill_id, WorldPoint point) {
    BattlePlayers::Release1(bp, skill_id, point.x, point.y, HeadingTo(bp, point));
}

// Passes on the unit's present direction instead of a new one.
inline void Halt(BattleAnimal& bp) { BattlePlayers::Stop1(bp, bp.animal.r); }

// Spares a unit that already stands a further stop order.
inline void HaltIfMoving(BattleAnimal& bp) {
    if (bp.animal.is_move) Halt(bp);
}

}  // namespace game
