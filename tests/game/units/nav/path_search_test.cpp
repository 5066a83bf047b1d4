#include "game/units/nav/path_search.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "game/units/nav/heap.h"
#include "game/units/nav/nav_graph.h"

namespace game {
namespace {

using NavUtil::GetPathFromNavMesh;
using testing::ElementsAre;
using testing::Optional;

/// Builds the graph of a floor plan, bottom row first, in which each '.' is a square of 1000 units.
void BuildGraph(const std::vector<std::string>& rows) {
    nlohmann::json file;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] != '.') continue;
            const size_t first = file["v"].size();
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                file["v"].push_back({(x + dx) * 1000, (y + dy) * 1000});
            }
            file["p"].push_back({first, first + 1, first + 2, first + 3});
        }
    }
    navMeshInfo mesh;
    mesh.Parse(file.dump());
    NavUtil::InitNavTriInfoFromNavMesh(mesh);
}

TEST(NavGraph, ASquareIsTwoLinkedTriangles) {
    BuildGraph({"..."});
    BuildGraph({"."});
    ASSERT_EQ(NavUtil::navList.size(), 2u);
    const NavTriangle& first = NavUtil::navList[0];
    EXPECT_THAT(first.neighborList, ElementsAre(-1, -1, 1));
    EXPECT_THAT(NavUtil::navList[1].neighborList, ElementsAre(0, -1, -1));
    EXPECT_EQ(first.Center, (Vector2i{625, 375}));
    EXPECT_THAT(first.gCost, ElementsAre(-1, -1, 450));
    EXPECT_EQ(NavUtil::GetClosestTriangle({500, 500}), &first) << "the shared side belongs to the first";
    for (const Vector2i outside : {Vector2i{1500, 400}, {800000, 0}, {-20000, 0}}) {
        EXPECT_EQ(NavUtil::GetClosestTriangle(outside), nullptr);
    }
}

TEST(PathSearch, GoesStraightWhenInSightAndElseToTheNearestCorner) {
    BuildGraph({"....",  //
                ".##.",  //
                ".##.",  //
                "...."});
    EXPECT_THAT(GetPathFromNavMesh(700, 200, 700, 200), Optional(ElementsAre(700, 200, 700, 200)));
    EXPECT_THAT(GetPathFromNavMesh(200, 700, 3800, 300), Optional(ElementsAre(200, 700, 3800, 300)));
    EXPECT_THAT(GetPathFromNavMesh(1700, 200, 3700, 2200), Optional(ElementsAre(1700, 200, 3000, 1000)));
    EXPECT_THAT(GetPathFromNavMesh(2700, 200, 700, 2200), Optional(ElementsAre(2700, 200, 1000, 1000)));
    EXPECT_EQ(GetPathFromNavMesh(700, 200, 2000, 2000), std::nullopt);
    NavUtil::Clear();
    EXPECT_EQ(GetPathFromNavMesh(700, 200, 700, 200), std::nullopt);
}

TEST(PathSearch, AFarOrUnreachableGoalGivesAPartialPath) {
    BuildGraph({std::string(40, '.')});
    // Thirty expansions end in the fifteenth square.
    EXPECT_THAT(GetPathFromNavMesh(200, 700, 39700, 200), Optional(ElementsAre(200, 700, 14625, 375)));
    BuildGraph({"..#."});
    EXPECT_THAT(GetPathFromNavMesh(200, 700, 3700, 200), Optional(ElementsAre(200, 700, 1625, 375)));
}

TEST(PathSearch, HeapBreaksTiesToTheLeftAndFollowsChangedKeys) {
    std::array<NavTriangle, 5> cells;
    Heap heap;
    for (int id = 0; const int cost : {1, 5, 5, 9, 8}) {
        cells[id].ID = id;
        cells[id].SetGValue(cost);
        heap.Add(cells[id++]);
    }
    cells[4].SetGValue(7);
    cells[3].SetGValue(0);
    heap.SortAll();
    std::vector<int> order;
    while (heap.size() > 0) order.push_back(heap.RemoveHeap(0).ID);
    EXPECT_THAT(order, ElementsAre(3, 0, 1, 2, 4));
}

TEST(NavGeometry, SqrtIsExactOverTheWholeRange) {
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
    EXPECT_FALSE(meets_diagonal({8, 0}, {5, 3}));
}

TEST(NavGeometry, ConvexityHoldsForEitherWinding) {
    EXPECT_TRUE((NavPolygon{.vertexs = {{0, 0}, {0, 9}, {9, 9}, {9, 0}}}.IsTpolygon()));
    EXPECT_FALSE((NavPolygon{.vertexs = {{0, 0}, {0, 9}, {2, 2}, {9, 0}}}.IsTpolygon()));
}

}  // namespace
}  // namespace game
