/*
 * Picks a walkable point for a unit to head for, either near a given position or in a quadrant
 * chosen from the directions of the given effects. Both methods describe a rectangle and hand it
 * to one helper, which draws points until one is walkable.
 */
#include <array>
#include <span>

#include "game/battle/point_search.h"
#include "game/units/ai/steering.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

constexpr int kSectorDegrees = 30;
using SectorCounts = std::array<int, 360 / kSectorDegrees>;

struct Quadrant {
    bool is_east = false;
    bool is_north = false;
};

// A failed search costs `tries` + 1 draws, so the limits passed in below are part of what the
// peers must agree on.
WorldPoint WalkablePointOrSpawn(const DrawArea& area, int tries) {
    for (int i = 0; i < tries; ++i) {
        if (const WorldPoint point = area.Draw(); IsWalkable(point)) return point;
    }
    area.Draw();  // Unused, but every peer must consume the same values.
    return BattleOperation::get_avilialbe_xy();
}

/// How many of the effects see the unit in each direction.
SectorCounts CountBySector(const battle_unit& unit, const std::vector<int>& tids) {
    SectorCounts counts{};
    for (const int tid : tids) {
        const auto found = BattlePlayers::effects.find(tid);
        if (found == BattlePlayers::effects.end()) continue;
        const EffectState& effect = found->second.effect;
        // The angle runs from the effect to the unit; 95 falls in sector 3. The index fits only
        // while checkr returns 0 to 359.
        ++counts[BattleOperation::checkr(BattleOperation::get_r(effect.x, effect.y, unit.x, unit.y)) /
                 kSectorDegrees];
    }
    return counts;
}

/// Sectors with more than `limit` effects, less the other sectors.
int CrowdedMajority(std::span<const int> sectors, int limit) {
    int majority = 0;
    for (const int count : sectors) majority += count > limit ? 1 : -1;
    return majority;
}

Quadrant ChooseQuadrant(const SectorCounts& counts) {
    const std::span<const int> sectors(counts);
    const std::size_t half = sectors.size() / 2;
    // Below zero, at most 5 of the 12 sectors hold more than 6 effects. East then needs at least 4
    // of the first six to hold more than 3.
    if (CrowdedMajority(sectors, 6) < 0) return {CrowdedMajority(sectors.first(half), 3) > 0, false};
    return {CrowdedMajority(sectors.last(half), 9) < 0, true};
}

bool IsNearEdge(int coordinate) {
    constexpr int kMargin = 20000;
    return coordinate < kMargin || coordinate >= kMapSize - kMargin;
}

}  // namespace

WorldPoint BattlePlayerAI::GetAvailablePoint(int x, int y, int r) {
    return WalkablePointOrSpawn(
        {std::max(x - r, 0), std::min(x + r, kMapSize), std::max(y - r, 0), std::min(y + r, kMapSize)}, 21);
}

std::optional<WorldPoint> BattlePlayerAI::AvoidSkillPoint(const BattleAnimal& bp,
                                                          const std::vector<int>& tids) {
    if (tids.empty()) return {};
    const battle_unit& unit = bp.animal;
    Quadrant way = ChooseQuadrant(CountBySector(unit, tids));
    if (IsNearEdge(unit.x) && IsNearEdge(unit.y)) way = {!way.is_east, !way.is_north};
    // The map is split at the unit's own position, not at its middle.
    return WalkablePointOrSpawn({way.is_east ? unit.x : 0, way.is_east ? kMapSize : unit.x,
                                 way.is_north ? unit.y : 0, way.is_north ? kMapSize : unit.y},
                                20);
}

}  // namespace game
