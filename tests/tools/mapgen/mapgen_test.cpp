/*
 * Checks generated maps by parsing their text with the game's own navigation mesh and asking it
 * where units and snowballs may go. The MapGen tests share one small map description, while the
 * Arena test loads two named meshes and compares them with each other.
 */
#include <gmock/gmock.h>

#include <set>

#include "game/units/nav/nav_graph.h"
#include "tools/mapgen/mission_files.h"

namespace mapgen {
namespace {

const MapDescription kMap{.fence_radius = 30,
                          .fence_corner = 4,
                          .obstacles = {{{{30, 30}, 2}, "rock"}, {{{50, 30}, 2}, "pine"}},
                          .thickets = {{{{20, 20}, 1}}, {{{60, 79.75f}, 0.3f}}}};

game::navMeshInfo Parsed(const std::string& text) {
    game::navMeshInfo mesh;
    mesh.Parse(text);
    return mesh;
}

bool Holds(const game::navMeshInfo& mesh, glm::vec2 point) {
    // The mesh is asked in whole world units, so the fraction is dropped after scaling.
    const glm::ivec2 world = point * kWorldUnitsPerSceneUnit;
    return mesh.can_move(world.x, world.y);
}

TEST(MapGen, UnitsMayStandWhereverNothingBlocks) {
    const game::navMeshInfo mesh = Parsed(UnitMesh(kMap));
    for (float x = 0; x < kMapSize; x += 0.5f) {
        for (float y = 0; y < kMapSize; y += 0.5f) {
            const auto blocked_within = [&](float margin) {
                return kMap.BeyondFence({x, y}) > -margin || kMap.obstacles[0].Contains({x, y}, margin) ||
                       kMap.obstacles[1].Contains({x, y}, margin);
            };
            // The two margins leave a band of tolerance. A point that the mesh holds must be
            // unblocked at a margin of 0.25, and one that it refuses must be blocked at 0.5; a
            // point 0.4 from the rock may go either way.
            ASSERT_TRUE(Holds(mesh, {x, y}) ? !blocked_within(0.25f) : blocked_within(0.5f)) << x << "," << y;
        }
    }
}

TEST(MapGen, ObstaclesStopSnowballsAndTheFenceDoesNot) {
    const game::navMeshInfo mesh = Parsed(EffectMesh(kMap));
    EXPECT_FALSE(Holds(mesh, {30, 30}));
    EXPECT_TRUE(Holds(mesh, {71, 40}));
}

TEST(MapGen, ObstaclesMustStandApartInsideTheFence) {
    // Each centre breaks one rule. At (32, 30) the pine overlaps the rock, whose centre is only 2
    // away; at (69, 40) its radius of 2 takes it to x = 71, past the fence.
    for (const glm::vec2& centre : {glm::vec2{32, 30}, glm::vec2{69, 40}}) {
        MapDescription map = kMap;
        map.obstacles[1].centre = centre;
        EXPECT_THROW(UnitMesh(map), std::runtime_error);
    }
}

TEST(MapGen, GrassGridStartsWithTheTopRow) {
    const std::string grid = GrassGrid(kMap);
    EXPECT_EQ(std::ranges::count(grid, '\n'), 160);
    EXPECT_EQ(std::ranges::count(grid, '\t'), 160 * 159);
    // A cell is a digit and a separator, so column 119 starts at offset 238, within the first
    // row's 320 characters. The patch at y = 79.75 lies at the map's upper edge and is found first
    // only if that row leads; with the bottom row first, the patch at (20, 20) would be.
    EXPECT_EQ(grid.find('3'), 2 * 119u) << "the second patch, in the column left of x = 60";
}

TEST(Arena, IsOneOpenFieldThatSnowballsCrossWhereverUnitsDo) {
    game::navMeshInfo units;
    game::navMeshInfo effects;
    units.load_nav("vb_fight001_nav");
    effects.load_nav("vb_fight001_nav1");
    EXPECT_TRUE(units.can_move(320000, 360000) && units.can_move(395000, 395000)) << "the tutorial's points";

    int spawn_points = 0;
    int walkable = 0;
    for (int x = 100000; x < 700000; x += 3000) {
        // The count goes up in the loop header, so points skipped by continue are counted too: 200
        // by 200 makes 40000, of which more than 36000 must be walkable.
        for (int y = 100000; y < 700000; y += 3000, ++spawn_points) {
            if (!units.can_move(x, y)) continue;
            ++walkable;
            ASSERT_TRUE(effects.can_move(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(walkable, spawn_points * 9 / 10);

    game::NavUtil::InitNavTriInfoFromNavMesh(units);
    std::set<int> reached;
    // Walks from entry 0 to neighbour after neighbour with a stack. Negative ids are skipped, and
    // so are those already in the set, which ends the walk where the mesh forms rings. Reaching as
    // many entries as the list holds proves that the mesh is in one piece.
    for (std::vector<int> open{0}; !open.empty();) {
        const int id = open.back();
        open.pop_back();
        if (id < 0 || !reached.insert(id).second) continue;
        for (const int neighbour : game::NavUtil::navList.at(id).neighborList) open.push_back(neighbour);
    }
    EXPECT_EQ(reached.size(), game::NavUtil::navList.size());
}

}  // namespace
}  // namespace mapgen
