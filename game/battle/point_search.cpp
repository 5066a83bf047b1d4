/*
 * Picks random points for spawning and patrolling by drawing from a rectangle until one suits. The
 * public methods differ in the rectangle and the test, and share Search for the loop. The number
 * of draws is limited, so a result may fail its test, and callers cannot take a walkable point for
 * granted.
 */
#include "game/battle/point_search.h"

#include "game/units/battle_animal_monster.h"
#include "game/units/battle_animal_player.h"

namespace game {
namespace {

constexpr int kSpawnMin = 100000;
constexpr int kSpawnMax = 700000;
constexpr DrawArea kSpawnArea{kSpawnMin, kSpawnMax, kSpawnMin, kSpawnMax};
constexpr int kSpawnTries = 21;
constexpr int kPatrolTries = 31;

/// The first candidate that `accept` takes, or the last one.
template <typename Draw, typename Accept>
WorldPoint Search(int tries, Draw draw, Accept accept) {
    // `tries` counts draws, and the last one is returned untested: 21 tries make at most 21 draws
    // and 20 tests.
    WorldPoint point = draw();
    while (--tries > 0 && !accept(point)) point = draw();
    return point;
}

/// Settles for an unwalkable point too, if it is far enough to be worth walking towards.
WorldPoint SearchPatrolPoint(const battle_unit& unit, const DrawArea& area) {
    constexpr int kFar = 15000;
    const auto will_do = [&](WorldPoint point) {
        // Compares squares, which needs no root: a point 20000 away gives 400000000, above
        // 225000000. The distance is taken from where the unit stands now, while the area lies
        // around its birthplace.
        return IsWalkable(point) ||
               BattleOperation::get_distance2(unit.x, unit.y, point.x, point.y) > kFar * kFar;
    };
    return Search(
        kPatrolTries, [&] { return area.Draw(); }, will_do);
}

}  // namespace

WorldPoint BattleOperation::get_avilialbe_xy() {
    return Search(
        kSpawnTries, [] { return kSpawnArea.Draw(); }, IsWalkable);
}

WorldPoint BattleOperation::get_avilialbe_xy1() {
    const auto is_open = [](WorldPoint p) { return IsWalkable(p) && BattleGrid::get_cao(p.x, p.y) < 1; };
    return Search(
        kSpawnTries, [] { return kSpawnArea.Draw(); }, is_open);
}

WorldPoint BattleOperation::get_avilialbe_xy2(std::int64_t x, std::int64_t y, std::int64_t dis) {
    // Not limited to the spawn area. An x of 1000 and a dis of 200 draw from 800 to 1199.
    const DrawArea around{x - dis, x + dis, y - dis, y + dis};
    return Search(
        kSpawnTries, [&] { return around.Draw(); }, IsWalkable);
}

WorldPoint BattleOperation::get_team_available_xy(int camp) {
    constexpr int kCornerSpacing = 500000;
    constexpr int kCornerSize = 50000;
    // The remainder picks the column and the quotient the row, so camps 0 to 3 get a corner each.
    // Camp 3 starts at 600000, 600000 and draws up to 649999 on both axes.
    const int x = kSpawnMin + camp % 2 * kCornerSpacing;
    const int y = kSpawnMin + camp / 2 * kCornerSpacing;
    const DrawArea corner{x, x + kCornerSize, y, y + kCornerSize};
    return Search(
        kSpawnTries, [&] { return corner.Draw(); }, IsWalkable);
}

WorldPoint BattleOperation::GetPenguinPatrolPoint(const BattleAnimalMonster& bp) {
    const battle_monster& unit = bp.player;
    const int reach = unit.eyeRange;
    return SearchPatrolPoint(
        unit, {unit.birth_x - reach, unit.birth_x + reach, unit.birth_y - reach, unit.birth_y + reach});
}

WorldPoint BattleOperation::GetAccessPatrolPoint(const BattleAnimalPlayer& bp) {
    const battle_player& unit = bp.player;
    const int reach = unit.eyeRange;
    // Cut to 0 and kSpawnMax, unlike the penguin's area: a birth_x of 5000 with a reach of 20000
    // gives 0 to 25000.
    return SearchPatrolPoint(unit,
                             {std::max(0, unit.birth_x - reach), std::min(unit.birth_x + reach, kSpawnMax),
                              std::max(0, unit.birth_y - reach), std::min(unit.birth_y + reach, kSpawnMax)});
}

}  // namespace game
