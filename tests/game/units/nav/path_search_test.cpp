/*
 * Builds navigation graphs from small floor plans and checks their links, the paths found on them
 * and the geometry beneath. The graph lives in NavUtil::navList, outside any one test, so a test
 * that needs a graph builds its own first, and each build replaces the last. GetPathFromNavMesh
 * then searches that graph and leaves marks on its triangles.
 */
#include "game/units/nav/path_search.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "game/units/nav/heap.h"
#include "game/units/nav/map_meshes.h"
#include "game/units/nav/nav_graph.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

using NavUtil::GetPathFromNavMesh;
using testing::ElementsAre;
using testing::Optional;

/// The mesh file of a floor plan, bottom row first, in which each '.' is a square of 1000 units.
std::string FloorPlanFile(const std::vector<std::string>& rows) {
    nlohmann::json file;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] != '.') continue;
            // A square adds four corners of its own even where it touches another, so neighbours
            // share coordinates but no indices. The second square of ".." has corners 4 to 7,
            // starting at (1000, 0).
            const size_t first = file["v"].size();
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                file["v"].push_back({(x + dx) * 1000, (y + dy) * 1000});
            }
            file["p"].push_back({first, first + 1, first + 2, first + 3});
        }
    }
    return file.dump();
}

/// Builds the graph of a floor plan.
void BuildGraph(const std::vector<std::string>& rows) {
    navMeshInfo mesh;
    mesh.Parse(FloorPlanFile(rows));
    NavUtil::InitNavTriInfoFromNavMesh(mesh);
}

TEST(NavGraph, ASquareIsTwoLinkedTriangles) {
    // The next build must discard this one: two triangles remain, not eight, and (1500, 400),
    // which lies in the second square here, is then outside.
    BuildGraph({"..."});
    BuildGraph({"."});
    ASSERT_EQ(NavUtil::navList.size(), 2u);
    const NavTriangle& first = NavUtil::navList[0];
    // -1 marks a side without a neighbour, in neighborList and gCost alike.
    EXPECT_THAT(first.neighborList, ElementsAre(-1, -1, 1));
    EXPECT_THAT(NavUtil::navList[1].neighborList, ElementsAre(0, -1, -1));
    EXPECT_EQ(first.Center, (Vector2i{625, 375}));
    EXPECT_THAT(first.gCost, ElementsAre(-1, -1, 450));
    EXPECT_EQ(NavUtil::GetClosestTriangle({500, 500}), &first) << "the shared side belongs to the first";
    for (const Vector2i outside : {Vector2i{1500, 400}, {800000, 0}, {-20000, 0}}) {
        EXPECT_EQ(NavUtil::GetClosestTriangle(outside), nullptr);
    }
}

TEST(NavGraph, OfThreeTrianglesOnOneSideEachTakesTheHighestOther) {
    navMeshInfo mesh;
    mesh.Parse(R"({"v": [[0, 0], [0, 1000], [1000, 500], [2000, 500], [-1000, 500]],
                   "p": [[0, 1, 2], [0, 1, 3], [0, 1, 4]]})");
    NavUtil::InitNavTriInfoFromNavMesh(mesh);
    ASSERT_EQ(NavUtil::navList.size(), 3u);
    // Links need not be mutual: triangle 0 points to 2, while 2 points to 1, the highest besides
    // itself.
    for (const auto& [id, other] : {std::pair{0, 2}, {1, 2}, {2, 1}}) {
        const NavTriangle& triangle = NavUtil::navList[id];
        EXPECT_THAT(triangle.neighborList, testing::UnorderedElementsAre(-1, -1, other)) << id;
        const int side = triangle.GetWallIndex(other);
        const Vector2i apart = triangle.Center - NavUtil::navList[other].Center;
        EXPECT_EQ(triangle.GetNeighborGCost(side), NavUtil::Sqrt(apart.x * apart.x + apart.y * apart.y))
            << id;
    }
}

TEST(PathSearch, GoesStraightWhenInSightAndElseToTheNearestCorner) {
    BuildGraph({"....",  //
                ".##.",  //
                ".##.",  //
                "...."});
    EXPECT_THAT(GetPathFromNavMesh(700, 200, 700, 200), Optional(ElementsAre(700, 200, 700, 200)));
    EXPECT_THAT(GetPathFromNavMesh(200, 700, 3800, 300), Optional(ElementsAre(200, 700, 3800, 300)));
    // The result is the start and the next point to head for, not the whole route. The straight
    // line to (3700, 2200) would cross the hole, so the path turns to its corner at (3000, 1000);
    // the next case mirrors this.
    EXPECT_THAT(GetPathFromNavMesh(1700, 200, 3700, 2200), Optional(ElementsAre(1700, 200, 3000, 1000)));
    EXPECT_THAT(GetPathFromNavMesh(2700, 200, 700, 2200), Optional(ElementsAre(2700, 200, 1000, 1000)));
    // (2000, 2000) lies in the hole, so there is no path at all, unlike a goal that is on the mesh
    // but cannot be reached, which gives a partial one.
    EXPECT_EQ(GetPathFromNavMesh(700, 200, 2000, 2000), std::nullopt);
    NavUtil::Clear();
    EXPECT_EQ(GetPathFromNavMesh(700, 200, 700, 200), std::nullopt);
}

TEST(PathSearch, AFarOrUnreachableGoalGivesAPartialPath) {
    BuildGraph({std::string(40, '.')});
    // Thirty expansions end in the fifteenth square.
    EXPECT_THAT(GetPathFromNavMesh(200, 700, 39700, 200), Optional(ElementsAre(200, 700, 14625, 375)));
    BuildGraph({"..#."});
    // The gap cuts the goal off, so the path ends in the last square before it.
    EXPECT_THAT(GetPathFromNavMesh(200, 700, 3700, 200), Optional(ElementsAre(200, 700, 1625, 375)));
}

struct TestMeshes final : MapMeshes {};

TEST(PathSearch, AMapLoadedAgainSearchesAsWhenFirstLoadedAndFollowsItsFiles) {
    const test::TempAssets assets;
    const auto write_plan = [&](const std::vector<std::string>& rows) {
        assets.Write("config/mission/plan_nav.json", FloorPlanFile(rows));
        assets.Write("config/mission/plan_nav1.json", FloorPlanFile({"."}));
    };
    write_plan({"....",  //
                ".##.",  //
                "...."});
    TestMeshes meshes;
    const auto search = [] { return GetPathFromNavMesh(1700, 200, 3700, 2200); };

    meshes.load_nmi("plan");
    // Copied before the first search, so that it records the graph without any marks.
    const std::vector<NavTriangle> built = NavUtil::navList;
    const auto first = search();
    ASSERT_THAT(first, Optional(ElementsAre(1700, 200, 3000, 1000)));
    // A search leaves its marks on the triangles; a second load starts from the graph as it was built.
    for (int round = 0; round < 2; ++round) {
        meshes.clear_nmi();
        EXPECT_FALSE(meshes.can_move(500, 500));
        meshes.load_nmi("plan");
        ASSERT_EQ(NavUtil::navList.size(), built.size());
        for (size_t id = 0; id < built.size(); ++id) {
            const NavTriangle& now = NavUtil::navList[id];
            EXPECT_EQ(now.neighborList, built[id].neighborList);
            EXPECT_EQ(now.gCost, built[id].gCost);
            EXPECT_EQ(now.G, built[id].G);
            EXPECT_EQ(now.parent, nullptr);
            EXPECT_EQ(now.astar_state, NavTriangle::SearchState::kUntouched);
        }
        EXPECT_EQ(search(), first);
        EXPECT_TRUE(meshes.can_move(500, 500));
        EXPECT_TRUE(meshes.can_move1(500, 500));
        EXPECT_FALSE(meshes.can_move1(1500, 500));
    }

    // The same name with other files is built anew.
    write_plan({"....",  //
                "....",  //
                "...."});
    // No clear_nmi comes first, so loading must replace what is there. With the hole filled, the
    // goal is in sight and the path runs straight to it.
    meshes.load_nmi("plan");
    EXPECT_TRUE(meshes.can_move(1500, 1500));
    EXPECT_THAT(search(), Optional(ElementsAre(1700, 200, 3700, 2200)));
    meshes.clear_nmi();
}

TEST(PathSearch, HeapBreaksTiesToTheLeftAndFollowsChangedKeys) {
    std::array<NavTriangle, 5> cells;
    Heap heap;
    for (int id = 0; const int cost : {1, 5, 5, 9, 8}) {
        cells[id].ID = id;
        cells[id].SetGValue(cost);
        heap.Add(cells[id++]);
    }
    // The heap refers to the cells rather than copying them, so it sees the new costs, and SortAll
    // puts it back in order. Cells 1 and 2 both cost 5 and come out in the order they were added.
    cells[4].SetGValue(7);
    cells[3].SetGValue(0);
    heap.SortAll();
    std::vector<int> order;
    while (heap.size() > 0) order.push_back(heap.RemoveHeap(0).ID);
    EXPECT_THAT(order, ElementsAre(3, 0, 1, 2, 4));
}

TEST(NavGeometry, SqrtIsExactOverTheWholeRange) {
    // A negative number gives 0, and other roots are rounded down: 3037000500 squared already
    // exceeds INT64_MAX.
    const std::pair<int64_t, int64_t> cases[] = {{-4, 0}, {0, 0},  {1, 1},  {3, 1},
                                                 {4, 2},  {15, 3}, {16, 4}, {INT64_MAX, 3037000499}};
    for (const auto& [x, root] : cases) EXPECT_EQ(NavUtil::Sqrt(x), root) << x;
}

TEST(NavGeometry, SegmentsMeetWhenTheyCrossTouchOrOverlap) {
    const auto meets_diagonal = [](Vector2i a, Vector2i b) {
        return NavUtil::CheckCross({0, 0}, {8, 8}, a, b);
    };
    EXPECT_TRUE(meets_diagonal({0, 8}, {8, 0}));
    EXPECT_TRUE(meets_diagonal({8, 8}, {9, 0}));
    EXPECT_TRUE(meets_diagonal({4, 4}, {12, 12}));
    EXPECT_FALSE(meets_diagonal({9, 9}, {12, 12}));
    EXPECT_FALSE(meets_diagonal({1, 0}, {9, 8}));
    // Drawn further, this segment would meet the diagonal at (4, 4), but it stops at (5, 3).
    EXPECT_FALSE(meets_diagonal({8, 0}, {5, 3}));
}

TEST(NavGeometry, ConvexityHoldsForEitherWinding) {
    EXPECT_TRUE((NavPolygon{.vertexs = {{0, 0}, {0, 9}, {9, 9}, {9, 0}}}.IsTpolygon()));
    // (2, 2) lies inside the triangle of the other three corners, which makes a dent.
    EXPECT_FALSE((NavPolygon{.vertexs = {{0, 0}, {0, 9}, {2, 2}, {9, 0}}}.IsTpolygon()));
}

}  // namespace
}  // namespace game
