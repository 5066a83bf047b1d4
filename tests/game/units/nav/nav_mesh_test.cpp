/*
 * Parses small meshes from JSON text and asks which points are walkable. Two of the tests sweep a
 * grid of points and hold can_move, which looks points up by block, against inPoly, which tests a
 * single polygon exactly, so a mistake in the lookup shows as a disagreement.
 */
#include "game/units/nav/nav_mesh.h"

#include <gmock/gmock.h>

#include <climits>

namespace game {
namespace {

navMeshInfo Parsed(std::string_view text) {
    navMeshInfo mesh;
    mesh.Parse(text);
    return mesh;
}

TEST(NavMesh, EitherWindingIsStoredClockwise) {
    for (const std::string order : {"0,1,2", "2,1,0"}) {
        // The quoted "10" is read as a number and the third value, 7, is ignored. (5, 5) lies on
        // the slanted side and counts as inside; (5, 6) is just past it.
        const navMeshInfo mesh = Parsed(R"({"v": [[0,0], [0,"10"], [10,0,7]], "p": [[)" + order + "]]}");
        EXPECT_THAT(mesh.nodes[0].vecs, testing::ElementsAre(navVec2{10, 0}, navVec2{0, 10}, navVec2{0, 0}));
        EXPECT_TRUE(mesh.can_move(5, 5));
        EXPECT_FALSE(mesh.can_move(5, 6));
    }
}

TEST(NavMesh, EdgesAreWalkableAcrossBlocksAndNothingBeyond) {
    navMeshInfo mesh = Parsed(R"({"v": [[-50,0], [30000,0], [30000,100], [-50,100]], "p": [[0,1,2,3]]})");
    for (const auto& [x, y] : {std::pair{-50, 0}, {19999, 50}, {20000, 50}, {30000, 100}}) {
        EXPECT_TRUE(mesh.can_move(x, y)) << x << "," << y;
    }
    // The first three points miss the mesh by one unit; the rest lie far off, up to the limits of
    // int, and must simply be refused.
    for (const auto& [x, y] :
         {std::pair{-51, 0}, {30001, 50}, {5, 101}, {-20000, 0}, {800000, 0}, {INT_MAX, INT_MIN}}) {
        EXPECT_FALSE(mesh.can_move(x, y)) << x << "," << y;
    }
    mesh.clear();
    EXPECT_FALSE(mesh.can_move(5, 5));
}

TEST(NavMesh, BlockLookupAgreesWithTheExactTest) {
    // A sliver that crosses blocks without holding any of their corners, and a triangle that swallows blocks.
    const navMeshInfo mesh = Parsed(R"({"v": [[500,3000], [790000,17000], [790000,19000],
                                              [100000,100000], [300000,120000], [150000,400000]],
                                        "p": [[0,1,2], [3,4,5]]})");
    // The uneven steps keep the samples off round coordinates for the most part, and ASSERT stops
    // at the first mismatch instead of printing thousands.
    for (int x = 0; x < 800000; x += 4999) {
        for (int y = 0; y < 420000; y += 997) {
            const bool inside =
                navMeshInfo::inPoly({x, y}, mesh.nodes[0]) || navMeshInfo::inPoly({x, y}, mesh.nodes[1]);
            ASSERT_EQ(mesh.can_move(x, y), inside) << x << "," << y;
        }
    }
}

TEST(NavMesh, PointsNearAnEdgeThatCutsCellsAgreeWithTheExactTest) {
    // Lopsided, so that a cell looked up by row for column, or a corner of a cell left untested, shows.
    const navMeshInfo mesh = Parsed(R"({"v": [[0,0], [20000,0], [0,5003]], "p": [[0,1,2]]})");
    for (int x = 0; x <= 20000; x += 7) {
        for (int y = 0; y <= 5010; y += 3) {
            ASSERT_EQ(mesh.can_move(x, y), navMeshInfo::inPoly({x, y}, mesh.nodes[0])) << x << "," << y;
        }
    }
}

TEST(NavMesh, MalformedTextIsRefused) {
    // In turn: no JSON, a wrong root, a missing "p", a "v" that is no list, a vertex with one
    // coordinate, a fraction, a number too big for int, an empty polygon, and indices past the end
    // and below zero.
    for (const char* text : {"", "[]", R"({"v": []})", R"({"v": 1, "p": []})", R"({"v": [[1]], "p": []})",
                             R"({"v": [[1.5,0]], "p": []})", R"({"v": [[4000000000,0]], "p": []})",
                             R"({"v": [[0,0]], "p": [[]]})", R"({"v": [[0,0]], "p": [[1]]})",
                             R"({"v": [[0,0]], "p": [[-1]]})"}) {
        EXPECT_THROW(Parsed(text), std::runtime_error) << text;
    }
}

TEST(NavMesh, MissingResourceLeavesNothingWalkable) {
    navMeshInfo mesh = Parsed(R"({"v": [[0,0], [0,10], [10,0]], "p": [[0,1,2]]})");
    // Loading a missing file does not throw, but it drops the mesh that was there.
    mesh.load_nav("nowhere_nav");
    EXPECT_FALSE(mesh.can_move(1, 1));
}

}  // namespace
}  // namespace game
