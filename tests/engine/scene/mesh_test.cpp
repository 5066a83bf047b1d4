#include <fmt/ranges.h>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "engine/scene/mesh_renderer.h"
#include "engine/scene/packed_vertex.h"
#include "tests/engine/scene/scene_test.h"

namespace engine {
namespace {

using MeshTest = SceneTest;

std::shared_ptr<const Mesh> MeshOf(std::string_view json) { return Mesh::Read(Data::Parse(json, "mesh")); }

template <class Visitor>
void ForEachTriangle(const Mesh& mesh, Visitor visit) {
    const auto corner = [&](size_t i) { return mesh.vertices()[mesh.indices()[i]]; };
    for (size_t i = 0; i < mesh.indices().size(); i += 3) {
        visit(corner(i), glm::cross(corner(i + 1).position - corner(i).position,
                                    corner(i + 2).position - corner(i).position) /
                             2.0f);
    }
}

// A hole, or a triangle that faces the wrong way, changes the volume.
TEST_F(MeshTest, SolidsAreClosedAndFaceOutwards) {
    const std::pair<const char*, float> volumes[] = {
        {R"({"shape": "sphere", "radius": 1, "segments": 16, "detail": 4})", 4 * kPi / 3},
        {R"({"shape": "capsule", "radius": 1, "height": 3, "segments": 64, "rings": 16})", 7 * kPi / 3},
        {R"({"shape": "cylinder", "radius": 1, "height": 2, "segments": 64})", 2 * kPi},
        {R"({"shape": "cone", "radius": 1, "height": 3, "segments": 64, "flat": true})", kPi},
        {R"({"shape": "torus", "radius": 2, "thickness": 1, "segments": 64, "rings": 64})", 4 * kPi * kPi},
        // Rows cut into pieces of their own, joined without a gap.
        {R"({"shape": "sphere", "radius": 1, "segments": 16, "detail": 4, "tolerance": 0.001})", 4 * kPi / 3},
        {R"({"shape": "torus", "radius": 2, "thickness": 1, "segments": 16, "rings": 64, "detail": 4,
            "tolerance": 0.001})",
         4 * kPi * kPi},
        {R"({"shape": "box", "size": [1, 2, 3], "position": [4, 1, 0], "rotation": [20, 30, 0], "mirror": true})",
         12},
        {R"({"shape": "polygon", "height": 2, "points": [[0, 0], [1, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]})",
         6},
        {R"({"shape": "box", "faces": "back", "around": 3, "copies": [{}, {"scale": 2}]})", -27},
    };
    for (const auto& [json, expected] : volumes) {
        SCOPED_TRACE(json);
        float volume = 0;
        ForEachTriangle(*MeshOf(json), [&](const Vertex& corner, const Vec3& area) {
            volume += glm::dot(corner.position, area) / 3;
            EXPECT_GT(glm::dot(corner.normal, Normalized(area)), 0.9f);
        });
        EXPECT_NEAR(volume, expected, std::abs(expected) / 100);
    }
}

// Only what no eye outside could ever see goes: what lies behind every face of a closed shape that moves
// with it, which a shape that is not quite convex has too.
TEST_F(MeshTest, DroppingInnerTrianglesKeepsAllThatCanShow) {
    const auto triangles = [](std::string_view container, std::string_view inner, bool drop) {
        return MeshOf(fmt::format(R"({{"drop_inner": {}, "shapes": [{}, {}]}})", drop, container, inner))
                   ->indices()
                   .size() /
               3;
    };
    constexpr std::string_view kBox = R"({"shape": "box", "size": 2})";
    constexpr std::string_view kBall = R"({"shape": "sphere", "radius": 0.5, "segments": 8})";
    constexpr std::string_view kStar = R"({"shape": "star", "radius": 2, "inner_radius": 1.2, "height": 2})";
    const struct {
        std::string_view container, inner;
        bool dropped;
    } cases[] = {
        {kBox, kBall, true},
        {R"({"shape": "sphere", "radius": 1.5, "segments": 12})", kBall, true},
        {R"({"shape": "sphere", "radius": 1.5, "segments": 12, "scale": [1, 2, 1], "mirror": true})", kBall,
         true},
        {kBox, R"({"shape": "box", "size": [0.5, 0.5, 2.5]})", false},                  // pokes out
        {R"({"shape": "sphere", "radius": 2, "latitudes": [-60, 90]})", kBall, false},  // open below
        {R"({"shape": "box", "size": 2, "faces": "back"})", kBall, false},              // seen from inside
        {R"({"shape": "torus", "radius": 2, "thickness": 0.9})",
         R"({"shape": "sphere", "radius": 0.1, "position": [0, 0, 2]})",
         false},  // in front of its hole's faces
        // Rows of as many corners as keep the outline true, and so not quite convex.
        {R"({"shape": "sphere", "radius": 1.5, "segments": 12, "detail": 3, "tolerance": 0.0015})", kBall,
         true},
        {kStar, kBall, true},
        {kStar, R"({"shape": "sphere", "radius": 0.2, "segments": 8, "position": [0.94, 0, 1.29]})",
         false},  // between two tips, outside the star
        {R"({"shape": "box", "size": 2, "bone": "Chest"})", kBall, false},  // moves apart
        {kBox, R"({"shape": "sphere", "radius": 0.5, "morph": {"reach": [0, 2, 0]}})", false},
    };
    for (const auto& [container, inner, dropped] : cases) {
        SCOPED_TRACE(fmt::format("{} around {}", container, inner));
        const size_t kept = triangles(container, inner, true);
        EXPECT_EQ(kept, triangles(container, inner, false) - (dropped ? triangles("[]", inner, false) : 0));
    }

    // Corners that nearly touch the surface stay, as the depth buffer might not tell them from it.
    const std::string_view touching =
        R"({"shape": "sphere", "radius": 0.5, "segments": 8, "position": [0, 0.4999, 0]})";
    const size_t kept = triangles(kBox, touching, true);
    EXPECT_GT(kept, triangles(kBox, "[]", false));
    EXPECT_LT(kept, triangles(kBox, touching, false));

    const auto dropped = MeshOf(fmt::format(R"({{"drop_inner": true, "shapes": [{}, {}]}})", kBox, kBall));
    EXPECT_EQ(dropped->vertices().size(), MeshOf(kBox)->vertices().size())
        << "the vertices only they used go too";
}

// A bone that only turns about another's origin loses what stays inside the other's shapes however it turns;
// what would poke out once turned stays, inside as it may be at rest.
TEST_F(MeshTest, DroppingInnerTrianglesOfABoneThatTurnsAboutAnotherKeepsWhatATurnCouldShow) {
    constexpr std::string_view kHead = R"({"shape": "box", "size": 2, "bone": "Face"})";
    const auto hat_left = [&](std::string_view hat, std::string_view turns_about) {
        const auto mesh = MeshOf(fmt::format(
            R"({{"drop_inner": true, "turns_about": {}, "shapes": [{}, {}]}})", turns_about, kHead, hat));
        const size_t left = mesh->indices().size() / 3 - MeshOf(kHead)->indices().size() / 3;
        const size_t whole = MeshOf(hat)->indices().size() / 3;
        return left == whole ? "all" : left == 0 ? "none" : "some";
    };
    constexpr std::string_view kNear =
        R"({"shape": "sphere", "radius": 0.15, "segments": 8, "position": [0.8, 0, 0], "bone": "Hat"})";
    const struct {
        std::string_view hat, turns_about, left;
    } cases[] = {
        {kNear, R"({"Hat": "Face"})", "none"},
        {kNear, "{}", "all"},                  // it might move anywhere
        {kNear, R"({"Hat": "Neck"})", "all"},  // turns about a bone without shapes
        // Inside at rest, and its far side out at a corner once turned by 30 degrees.
        {R"({"shape": "sphere", "radius": 0.15, "segments": 8, "position": [0.8, 0.5, 0], "bone": "Hat"})",
         R"({"Hat": "Face"})", "some"},
        {R"({"shape": "sphere", "radius": 0.15, "segments": 8, "position": [0.8, 0, 0], "bone": "Hat",
            "morph": {"reach": [0, 0, 1]}})",
         R"({"Hat": "Face"})", "all"},
    };
    for (const auto& [hat, turns_about, left] : cases) {
        SCOPED_TRACE(fmt::format("{} turning {}", hat, turns_about));
        EXPECT_EQ(hat_left(hat, turns_about), left);
    }
}

// A camera turned 45 degrees down whose eye stays a little south of and above the origin; its view is as
// wide as a window may be. The faces of a unit box that are left, by where they face.
TEST_F(MeshTest, LeavingOutWhatASightNeverShowsKeepsEveryFaceThatSomeEyeSees) {
    const auto faces_left = [](std::string_view box, std::string_view eyes) {
        const auto mesh = MeshOf(fmt::format(R"({{"shapes": [{}], "seen_from": {{"eyes": {},
            "rotation": [45, 0, 0], "field_of_view": 30, "near": 1, "far": 40}}}})",
                                             box, eyes));
        std::set<std::string_view> facing;
        ForEachTriangle(*mesh, [&](const Vertex&, const Vec3& area) {
            const Vec3 way = glm::round(Normalized(area));
            const char* names[] = {"east", "west", "up", "down", "north", "south"};
            for (int axis = 0; axis < 3; ++axis) {
                if (way[axis] != 0) facing.insert(names[2 * axis + (way[axis] < 0)]);
            }
        });
        return fmt::format("{}", fmt::join(facing, " "));
    };
    constexpr std::string_view kBox = R"({"shape": "box", "size": 1})";
    constexpr std::string_view kNear = "[[-1, 10, -11], [1, 11, -9]]";
    const struct {
        std::string_view box, eyes, left;
    } cases[] = {
        {kBox, kNear, "east south up west"},  // some eyes lie east of it, some west
        {kBox, "[[-0.2, 10, -11], [0.2, 11, -9]]", "south up"},
        {kBox, "[[-0.2, 10, -11], [0.5, 11, -9]]",
         "east south up"},                         // edge-on from a corner: left to the driver
        {kBox, "[[-1, 10, 9], [1, 11, 11]]", ""},  // behind every eye
        {R"({"shape": "box", "size": 1, "position": [0, 0, 60]})", kNear, ""},  // too far
        {R"({"shape": "box", "size": 1, "position": [0, 0, 12]})", kNear, ""},  // above the view
        {R"({"shape": "box", "size": 1, "position": [0, 0, -7]})", kNear, ""},  // below it
        {R"({"shape": "box", "size": 0.2, "position": [0, 10, -9.6]})",
         "[[-0.1, 10, -10.1], [0.1, 10.1, -9.9]]", ""},  // nearer than the near end
        {R"({"shape": "box", "size": 1, "position": [50, 0, 0]})", kNear, "south up west"},      // far aside
        {R"({"shape": "box", "size": 1, "position": [0, 0, 9]})", kNear, "east south up west"},  // just in
    };
    for (const auto& [box, eyes, left] : cases) {
        SCOPED_TRACE(fmt::format("{} from {}", box, eyes));
        EXPECT_EQ(faces_left(box, eyes), left);
    }
    EXPECT_THROW(MeshOf(R"({"shapes": [], "seen_from": {"eyes": [[1, 0, 0], [0, 1, 1]]}})"),
                 std::runtime_error);
}

// How far the chords of `pieces` equal pieces of an arc of `degrees` stray from it.
float Strays(float radius, int pieces, float degrees) {
    return radius * (1 - std::cos(degrees * kDegToRad / static_cast<float>(2 * pieces)));
}

// With a tolerance each curve is cut into the fewest pieces whose chords stray from it by no more, but into
// no fewer than asked for and no more than `detail` times as many; without one, every curve gets them all,
// as a battle's characters do. A sphere's rows are circles of their own, smaller towards its poles.
TEST_F(MeshTest, ATolerancePicksTheDetailOfEachCurveFromItsSize) {
    constexpr float kTolerance = 0.0016f;
    constexpr int kDetail = 3;
    // The fewest within the tolerance, unless as few as asked keep closer or the most stray further.
    const auto expect_fewest = [&](float radius, int pieces, float degrees, int asked) {
        EXPECT_GE(pieces, asked);
        EXPECT_LE(pieces, kDetail * asked);
        if (pieces < kDetail * asked) {
            EXPECT_LE(Strays(radius, pieces, degrees), kTolerance * 1.002f) << pieces << " pieces";
        }
        if (pieces > asked) {
            EXPECT_GT(Strays(radius, pieces - 1, degrees), kTolerance) << pieces - 1 << " pieces";
        }
    };
    const struct {
        std::string what;
        float radius;  // as placed
        int segments;
        std::string group_scale;
    } spheres[] = {
        {"a head", 0.4f, 12, "1"},
        {"a nose", 0.028f, 5, "1"},
        {"a nose in a group that doubles it", 0.056f, 5, "2"},
    };
    for (const auto& [what, radius, segments, group_scale] : spheres) {
        SCOPED_TRACE(what);
        const auto mesh = MeshOf(fmt::format(
            R"({{"detail": {}, "tolerance": {}, "scale": {}, "shapes": [{{"shape": "sphere", "radius": {},
                 "segments": {}}}]}})",
            kDetail, kTolerance, group_scale, radius / std::stof(group_scale), segments));
        // Each row's corners, by height.
        std::map<long, std::set<std::pair<long, long>>> rows;
        std::map<long, float> row_radius;
        for (const Vertex& vertex : mesh->vertices()) {
            const Vec3& at = vertex.position;
            const long height = std::lround(at.y * 1e5f);
            rows[height].insert({std::lround(at.x * 1e5f), std::lround(at.z * 1e5f)});
            row_radius[height] = std::max(row_radius[height], std::hypot(at.x, at.z));
        }
        expect_fewest(radius, static_cast<int>(rows.size()) - 1, 180, segments / 2);
        std::vector<int> around;
        for (const auto& [height, corners] : rows) {
            if (row_radius[height] < 1e-6f) continue;  // a pole
            around.push_back(static_cast<int>(corners.size()));
            expect_fewest(row_radius[height], around.back(), 360, segments);
        }
        // Fewest near the poles, most at the equator.
        EXPECT_LE(around.front(), around[around.size() / 2]);
        EXPECT_EQ(around.front(), around.back());
        const auto most = std::ranges::max(around);
        EXPECT_EQ(around[around.size() / 2], most);
    }
    // Small enough that the fewest stand out; a row as wide as the next is cut as often.
    const struct {
        std::string what, json;
        size_t triangles;
    } cases[] = {
        // 13 pieces stray 0.00145 from a circle of 0.05; 12 would stray 0.0017.
        {"a tube", R"({"shape": "cylinder", "radius": 0.05, "segments": 5, "caps": false, %})", 2 * 13},
        {"a battle's tube, without one",
         R"({"shape": "cylinder", "radius": 0.05, "segments": 5, "caps": false, "detail": 3})", 2 * 15},
        {"no more than the detail",
         R"({"shape": "cylinder", "radius": 0.05, "segments": 5, "caps": false, "detail": 2, "tolerance": 0.0016})",
         2 * 10},
        {"no fewer than asked", R"({"shape": "cylinder", "radius": 0.05, "segments": 16, "caps": false, %})",
         2 * 16},
    };
    for (const auto& [what, json, triangles] : cases) {
        std::string filled = json;
        if (const size_t at = filled.find('%'); at != std::string::npos)
            filled.replace(at, 1, fmt::format(R"("detail": {}, "tolerance": {})", kDetail, kTolerance));
        EXPECT_EQ(MeshOf(filled)->indices().size() / 3, triangles) << what;
    }
}

// Sorted to face up, south and a little east, a box's sides run up, south, east, west, north, down. Drawn
// from an eye, it sends every triangle that faces the eye, and leaves out those after the last.
TEST_F(MeshTest, SortedByFacingADrawingSendsOnlyUpToTheLastTriangleThatFacesItsEye) {
    const auto mesh = MeshOf(R"({"sort_facing": [0.2, 1, -0.5], "shapes": [{"shape": "box", "size": 1}]})");
    ASSERT_TRUE(mesh->sorted_by_facing());
    const struct {
        Vec3 eye;
        std::uint32_t triangles;
    } cases[] = {
        {{0, 10, -10}, 4},     // its top and south side
        {{3, 10, -10}, 6},     // and its east side
        {{-3, 10, -10}, 8},    // its west side, after the east one
        {{0, 10, 10}, 10},     // its north side, after both
        {{0, -10, -10}, 12},   // its bottom
        {{0.5f, 10, -10}, 6},  // its east side seen edge-on, which is left to the driver
    };
    for (const auto& [eye, triangles] : cases) {
        SCOPED_TRACE(fmt::format("from {} {} {}", eye.x, eye.y, eye.z));
        const IndexRange range = mesh->FacingRange(eye);
        EXPECT_EQ(range.first, 0u);
        EXPECT_EQ(range.count, 3 * triangles);
        for (std::uint32_t i = range.count; i < mesh->indices().size(); i += 3) {
            const Vec3 a = mesh->vertices()[mesh->indices()[i]].position;
            const Vec3 front = glm::cross(mesh->vertices()[mesh->indices()[i + 1]].position - a,
                                          mesh->vertices()[mesh->indices()[i + 2]].position - a);
            EXPECT_LT(glm::dot(front, eye - a), 0) << "left out though it faces the eye";
        }
    }
    EXPECT_FALSE(MeshOf(R"({"shape": "box"})")->sorted_by_facing());
    EXPECT_THROW(MeshOf(R"({"sort_facing": [0, 1, 0], "shapes": [{"shape": "box", "bone": "Chest"}]})"),
                 std::runtime_error);
}

TEST_F(MeshTest, FlatShapesFaceUpAndSectorsPointForward) {
    const std::pair<const char*, float> areas[] = {
        {R"({"shape": "ring", "radius": 2, "inner_radius": 1, "segments": 256})", 3 * kPi},
        {R"({"shape": "grid", "size": [2, 3], "cells": [4, 2]})", 6},
        {R"({"shape": "star", "tips": 4, "radius": 2, "inner_radius": 0.7071})", 4},
    };
    for (const auto& [json, expected] : areas) {
        Vec3 total;
        ForEachTriangle(*MeshOf(json), [&](const Vertex&, const Vec3& area) { total += area; });
        EXPECT_THAT(total, IsNear(kUp * expected)) << json;
    }
    const Bounds sector = MeshOf(R"({"shape": "disc", "radius": 2, "arc": 60})")->bounds();
    EXPECT_THAT(sector.least, IsNear(Vec3(-1, 0, 0)));
    EXPECT_THAT(sector.most, IsNear(Vec3(1, 0, 2)));
}

TEST_F(MeshTest, TheOutermostPaletteRecolours) {
    const auto mesh = MeshOf(R"({"palette": {"coat": "#00FF00"}, "shapes": [
        {"shape": "disc", "palette": {"coat": "#FF0000", "hem": "#0000FF"}, "color": "coat", "color2": "hem"}]})");
    for (const Vertex& vertex : mesh->vertices()) {
        EXPECT_EQ(vertex.color, Color::Rgb(NearlyEqual(vertex.position, {}) ? 0x00FF00 : 0x0000FF));
    }
}

TEST_F(MeshTest, KeepsItsVerticesAsTheGraphicsCardHoldsThemWithinAStepOfTheirShade) {
    struct Case {
        std::string_view what;
        Vertex given;
    };
    const Case cases[] = {
        {"plain", {.position = {1, 2, 3}, .color = Color::Rgb(0xFF8000), .pose = 2, .uv = {0.3f, 0.7f}}},
        {"between steps",
         {.normal = Vec3(0.6f, 0.8f, 0), .color = {0.3f, 0.51f, 0.92f, 0.25f}, .glow = 0.35f}},
        {"a long normal", {.normal = {0, 3, -4}, .glow = 1}},
    };
    for (const Case& each : cases) {
        const Mesh mesh({each.given}, {0, 0, 0});
        const Vertex& kept = mesh.vertices()[0];
        EXPECT_EQ(kept.position, each.given.position) << each.what;
        EXPECT_EQ(kept.uv, each.given.uv) << each.what;
        EXPECT_EQ(kept.pose, each.given.pose) << each.what;
        EXPECT_LT(glm::distance(kept.normal, glm::normalize(each.given.normal) * glm::length(kept.normal)),
                  1e-4f)
            << each.what << ": only the direction is lit";
        EXPECT_NEAR(kept.glow, each.given.glow, 0.5f / 255) << each.what;
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR((&kept.color.r)[channel], (&each.given.color.r)[channel], 0.5f / 255) << each.what;
        }
        const Vertex again = PackedVertex::Pack(kept).Unpack();
        // Bit for bit, as the vertex hash compares them.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        EXPECT_EQ(std::memcmp(&again, &kept, sizeof(Vertex)), 0) << each.what << ": what the card gives back";
    }
    EXPECT_THROW(Mesh({{.pose = Mesh::kMostBones + 1}}, {0, 0, 0}), std::invalid_argument);
}

// Corners that are the same vertex as the card holds it become one, and the vertices run in the order the
// triangles first use them; a corner that differs in anything the card reads, or in how a blend shape moves
// it, stays its own.
TEST_F(MeshTest, SharesTheCornersThatAreTheSameVertex) {
    const Vertex plain{.position = {1, 2, 3}, .color = Color::Rgb(0x336699)};
    const auto with = [&](auto change) {
        Vertex vertex = plain;
        change(vertex);
        return vertex;
    };
    const std::vector<Vertex> vertices{
        with([](Vertex&) {}),
        with([](Vertex& v) {
            v.normal = {0, 1, 1e-3f};
        }),
        with([](Vertex& v) { v.color.a = 0.5f; }),
        with([](Vertex& v) { v.glow = 1; }),
        with([](Vertex& v) { v.pose = 1; }),
        with([](Vertex& v) { v.uv.x = 0.5f; }),
        with([](Vertex& v) { v.position.z = 3.0001f; }),
        with([](Vertex& v) { v.color.r += 0.1f / 255; }),  // the same byte on the card
        with([](Vertex&) {}),                              // moved apart by the blend shape
        with([](Vertex&) {}),
    };
    std::vector<Vec3> offsets(vertices.size());
    offsets[8] = {0, 1, 0};
    const std::vector<std::uint32_t> indices{9, 1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 9};
    const Mesh mesh(vertices, indices, {"Root"}, {{"lift", offsets}});
    const std::vector<std::uint32_t> shared{0, 1, 0, 2, 3, 4, 5, 6, 0, 7, 0, 0};
    EXPECT_EQ(mesh.indices(), shared);
    ASSERT_EQ(mesh.vertices().size(), 8u);
    for (size_t i = 0; i < indices.size(); ++i) {
        const Vertex given = PackedVertex::Pack(vertices[indices[i]]).Unpack();
        // Bit for bit, as the vertex hash compares them.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        EXPECT_EQ(std::memcmp(&mesh.vertices()[mesh.indices()[i]], &given, sizeof(Vertex)), 0)
            << "corner " << i;
        EXPECT_EQ(mesh.blend_shapes()[0].offsets[mesh.indices()[i]], offsets[indices[i]]) << "corner " << i;
    }
    EXPECT_THROW(Mesh({plain}, {0, 1, 0}), std::invalid_argument);
}

TEST_F(MeshTest, PacksAShadeOrANormalThatFallsHalfwayBetweenStepsAwayFromZero) {
    for (int step = 0; step < 255; ++step) {
        const float half = (static_cast<float>(step) + 0.5f) / 255;
        for (const float glow : {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)}) {
            EXPECT_EQ(PackedVertex::Pack({.glow = glow}).glow, std::lround(glow * 255)) << glow;
        }
    }
    for (const float steps : {0.5f, 1.5f, 2.5f, 16383.5f, 32766.5f}) {
        for (const float x : {-steps, steps, std::nextafter(steps, 0.0f), std::nextafter(-steps, 0.0f)}) {
            const PackedVertex packed = PackedVertex::Pack({.normal = {x / 32767, 1, 0}});
            EXPECT_EQ(packed.normal[0], std::lround(x / 32767 * 32767)) << x;
        }
    }
}

TEST_F(MeshTest, AMeshResourceIsSharedWhileHeldAndBuiltAgainOnceNobodyHoldsIt) {
    assets_.Write("mesh/pebble.json", R"({"shape": "sphere", "radius": 1})");
    const Data path = Data::Parse(R"("mesh/pebble")", "pebble");
    std::shared_ptr<const Mesh> held = Mesh::Read(path);
    EXPECT_EQ(Mesh::Read(path), held);
    const std::weak_ptr<const Mesh> was = held;
    held.reset();
    EXPECT_TRUE(was.expired()) << "the world keeps none of its own";
    EXPECT_TRUE(Mesh::Read(path));
}

TEST_F(MeshTest, MalformedMeshesAreRefusedWithTheirPlace) {
    for (const char* mesh :
         {R"({"shape": "blob"})", R"({"shape": "sphere", "segments": 0})", R"("mesh/none")",
          R"({"shape": "sphere", "raduis": 1})", R"({"shape": "lathe", "profile": [[1, 0]]})",
          R"({"shape": "triangles", "points": [0, 1, 2], "indices": [0, 1, -1]})",
          R"({"shape": "box", "bone": "nobody"})", R"({"shape": "sphere", "tolerance": 0})"}) {
        EXPECT_THAT([&] { Make(fmt::format(R"({{"SkinnedMeshRenderer": {{"mesh": {}}}}})", mesh)); },
                    testing::ThrowsMessage<ContentError>(testing::HasSubstr(".json: /SkinnedMeshRenderer")))
            << mesh;
    }
}

TEST_F(MeshTest, ALargeMeshIsCulledInTilesThatKeepWhatShows) {
    const auto mesh = MeshOf(R"({"shape": "grid", "size": 100, "cells": [50, 50]})");
    const Frustum within_five(Compose({}, Quat(), Vec3(0.2f)));
    int kept = 0, inside = 0;
    for (const IndexRange& range : mesh->VisibleRanges(within_five)) {
        for (auto i = range.first; i < range.first + range.count; i += 3, ++kept) {
            const Vec3 corner = glm::abs(mesh->vertices()[mesh->indices()[i]].position);
            inside += corner.x < 5 && corner.z < 5;
        }
    }
    EXPECT_EQ(inside, 2 * 5 * 5);
    EXPECT_LT(kept, 300);
}

// A tile that a view's side passes through sends only its slices within, in the one run of its row.
TEST_F(MeshTest, AViewsSideCutsThroughTilesWithoutMoreRuns) {
    const auto mesh = MeshOf(R"({"shape": "grid", "size": 100, "cells": [100, 100]})");
    const Frustum narrow(Compose({}, Quat(), Vec3(1 / 0.5f, 1, 1 / 5.5f)));
    const std::vector<IndexRange> ranges = mesh->VisibleRanges(narrow);
    EXPECT_EQ(ranges.size(), 6u) << "the rows from -6 to 6";
    int kept = 0, inside = 0;
    for (const IndexRange& range : ranges) {
        for (auto i = range.first; i < range.first + range.count; i += 3, ++kept) {
            const Vec3 corner = mesh->vertices()[mesh->indices()[i]].position;
            inside += std::abs(corner.x) < 0.5f && std::abs(corner.z) < 5.5f;
        }
    }
    EXPECT_EQ(inside, 2 * 11);
    EXPECT_LE(kept, 2 * 12 * 3) << "three slices of each row, not the two tiles either side of x = 0";
}

// A body is drawn again within the boxes of its pieces, which must hold each of its triangles where it lies.
TEST_F(MeshTest, ABodyIsCutIntoSmallPiecesOnOneBoneThatHoldItsTriangles) {
    const auto body = MeshOf(R"({"shapes": [{"shape": "sphere", "segments": 24},
        {"shape": "capsule", "bone": "arm", "position": [2, 0, 0], "rotation": [0, 0, 30]}]})");
    const std::vector<Mesh::Piece>& pieces = body->pieces();
    EXPECT_TRUE(std::ranges::is_sorted(pieces, {}, &Mesh::Piece::pose));
    std::map<int, size_t> triangles_by_pose;
    ForEachTriangle(*body, [&](const Vertex& first, const Vec3&) { ++triangles_by_pose[first.pose]; });
    ASSERT_EQ(triangles_by_pose.size(), 2u);
    for (const auto& [pose, triangles] : triangles_by_pose) {
        const auto on_pose = std::ranges::count(pieces, static_cast<std::uint32_t>(pose), &Mesh::Piece::pose);
        EXPECT_GE(static_cast<size_t>(on_pose), (triangles + 31) / 32) << "no more than 32 triangles a piece";
    }
    const auto holds = [](const Bounds& box, const Vec3& point) {
        return glm::all(glm::lessThanEqual(box.least, point)) &&
               glm::all(glm::lessThanEqual(point, box.most));
    };
    const std::vector<std::uint32_t>& indices = body->indices();
    for (size_t i = 0; i < indices.size(); i += 3) {
        const Vertex& a = body->vertices()[indices[i]];
        const Vec3 b = body->vertices()[indices[i + 1]].position,
                   c = body->vertices()[indices[i + 2]].position;
        EXPECT_TRUE(std::ranges::any_of(pieces, [&](const Mesh::Piece& piece) {
            return piece.pose == static_cast<std::uint32_t>(a.pose) && holds(piece.bounds, a.position) &&
                   holds(piece.bounds, b) && holds(piece.bounds, c);
        })) << i;
    }

    // A triangle across bones may cover what no box in one bone's space holds; a rigid mesh needs none.
    for (const char* other :
         {R"({"shape": "strip", "rows": [{"bone": "top", "points": [[0, 0, 0], [1, 0, 0]]},
                                  {"bone": "hem", "points": [[0, -1, 0], [1, -1, 0]]}]})",
          R"({"shape": "sphere"})"})
        EXPECT_TRUE(MeshOf(other)->pieces().empty()) << other;
}

// A body is drawn in parts by its runs of triangles on one pose, which must hold each triangle once.
TEST_F(MeshTest, ABodysTrianglesRunByPoseInTheirOrder) {
    const auto body = MeshOf(R"({"shapes": [{"shape": "box"}, {"shape": "box", "bone": "arm"},
        {"shape": "sphere", "segments": 6, "position": [0, 2, 0]}]})");
    const std::vector<Mesh::PoseRun>& runs = body->pose_runs();
    ASSERT_EQ(runs.size(), 3u);
    std::uint32_t next = 0;
    for (const Mesh::PoseRun& run : runs) {
        EXPECT_EQ(run.range.first, next);
        next += run.range.count;
        for (std::uint32_t i = run.range.first; i < next; ++i)
            EXPECT_EQ(body->vertices()[body->indices()[i]].pose, static_cast<int>(run.pose)) << i;
    }
    EXPECT_EQ(next, body->whole().count);
    EXPECT_EQ(runs[0].pose, runs[2].pose);
    EXPECT_NE(runs[0].pose, runs[1].pose);

    const IndexRange arm = runs[1].range;
    EXPECT_EQ(body->PosesIn(std::vector{arm}), std::uint64_t{1} << runs[1].pose);
    // A range that reaches into the next run carries its pose too.
    EXPECT_EQ(body->PosesIn(std::vector{IndexRange{arm.first, arm.count + 3}}),
              std::uint64_t{1} << runs[1].pose | std::uint64_t{1} << runs[2].pose);
    EXPECT_EQ(body->PosesIn(std::vector{body->whole()}),
              std::uint64_t{1} << runs[0].pose | std::uint64_t{1} << runs[1].pose);

    // One whose triangles may lie across bones, or that has no bones, is not parted.
    for (const char* other :
         {R"({"shape": "strip", "rows": [{"bone": "top", "points": [[0, 0, 0], [1, 0, 0]]},
                                  {"bone": "hem", "points": [[0, -1, 0], [1, -1, 0]]}]})",
          R"({"shape": "sphere"})"})
        EXPECT_TRUE(MeshOf(other)->pose_runs().empty()) << other;
}

TEST_F(MeshTest, ShapesCarryTextureCoordinatesAndBlendShapes) {
    const auto mesh = MeshOf(R"({"shapes": [
        {"shape": "sphere", "segments": 8, "uv_rect": [0, 0, 0.5, 1]},
        {"shape": "box", "position": [3, 0, 0], "uv_rect": [0.5, 0, 1, 1], "morph": {"smile": [0, 1, 0]}}]})");
    Vec2 least(1), most(0);
    for (const Vertex& vertex : mesh->vertices()) {
        const bool box = vertex.position.x > 2;
        EXPECT_EQ(vertex.uv.x >= 0.5f, box || vertex.uv.x == 0.5f) << "each shape keeps to its own rectangle";
        least = glm::min(least, vertex.uv);
        most = glm::max(most, vertex.uv);
    }
    EXPECT_THAT(least, IsNear(Vec2(0, 0)));
    EXPECT_THAT(most, IsNear(Vec2(1, 1)));

    ASSERT_EQ(mesh->blend_shapes().size(), 1u);
    EXPECT_EQ(mesh->blend_shapes()[0].name, "smile");
    EXPECT_EQ(mesh->Morphed(mesh, {}), mesh);
    EXPECT_EQ(mesh->Morphed(mesh, {0}), mesh);
    const auto smiling = mesh->Morphed(mesh, {0.5f});
    for (std::size_t i = 0; i < mesh->vertices().size(); ++i) {
        const float lift = mesh->vertices()[i].position.x > 2 ? 0.5f : 0;
        EXPECT_NEAR(smiling->vertices()[i].position.y, mesh->vertices()[i].position.y + lift, 1e-5);
    }
    EXPECT_THROW(Mesh({Vertex{}}, {}, {}, {{"bad", {}}}), std::invalid_argument);
}

TEST_F(MeshTest, SkinnedRenderersDrawTheirBlendShapesByWeight) {
    Object& face = Make(R"({"SkinnedMeshRenderer": {"mesh": {"shapes": [
        {"shape": "box", "morph": {"open": [0, 0, 2]}}]}}})");
    auto& skin = face.Get<SkinnedMeshRenderer>("");
    EXPECT_EQ(skin.blend_shape_count(), 1);
    EXPECT_FALSE(skin.SetBlendShapeWeight(1, 1));
    EXPECT_EQ(skin.drawn_mesh(), skin.mesh());
    EXPECT_TRUE(skin.SetBlendShapeWeight(0, 1));
    const auto open = skin.drawn_mesh();
    EXPECT_NE(open, skin.mesh());
    EXPECT_EQ(skin.drawn_mesh(), open) << "made once per change";
    EXPECT_NEAR(open->bounds().most.z, 2.5f, 1e-5);
    EXPECT_FLOAT_EQ(skin.GetBlendShapeWeight(0), 1);
}

}  // namespace
}  // namespace engine
