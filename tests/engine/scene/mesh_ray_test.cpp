/*
 * Casts rays at plain and skinned renderers and checks distance, hit point and texture coordinate.
 * Misses count as much as hits: beside the mesh, behind the ray, on a hidden object, and where a
 * skinned mesh would be if its bone were ignored.
 */
#include "engine/scene/mesh_ray.h"

#include "engine/scene/mesh_renderer.h"
#include "tests/engine/scene/scene_test.h"

namespace engine {
namespace {

using MeshRayTest = SceneTest;

TEST_F(MeshRayTest, ARayFindsTheTextureCoordinateOfTheNearestFace) {
    // A unit quad facing the camera, its texture laid with v running up.
    Object& quad = Make(R"({"position": [0, 0, 2], "MeshRenderer": {"mesh":
        {"shape": "grid", "size": [2, 2], "rotation": [-90, 0, 0]}}})");
    const Renderer& renderer = quad.Get<Renderer>("");
    const auto centre = RaycastRenderer(renderer, {{0, 0, -5}, {0, 0, 1}});
    ASSERT_TRUE(centre);
    // From z = -5 to the quad at z = 2.
    EXPECT_NEAR(centre->distance, 7, 1e-4);
    EXPECT_THAT(centre->uv, IsNear(Vec2(0.5f, 0.5f)));

    const auto corner = RaycastRenderer(renderer, {{0.9f, 0.9f, -5}, {0, 0, 1}});
    ASSERT_TRUE(corner);
    const auto other = RaycastRenderer(renderer, {{-0.9f, -0.9f, -5}, {0, 0, 1}});
    ASSERT_TRUE(other);
    // The points lie 1.8 apart on a quad 2 wide, so 1.8 / 2 = 0.9 of the texture. Taking the
    // absolute value leaves open which way each axis runs.
    EXPECT_NEAR(std::abs(corner->uv.x - other->uv.x), 0.9f, 1e-3);
    EXPECT_NEAR(std::abs(corner->uv.y - other->uv.y), 0.9f, 1e-3);

    EXPECT_FALSE(RaycastRenderer(renderer, {{3, 0, -5}, {0, 0, 1}})) << "beside the quad";
    // The quad lies on this ray's line but at a distance of -7, which must not count.
    EXPECT_FALSE(RaycastRenderer(renderer, {{0, 0, -5}, {0, 0, -1}})) << "behind the ray";
    quad.SetActive(false);
    EXPECT_FALSE(RaycastRenderer(renderer, {{0, 0, -5}, {0, 0, 1}})) << "hidden";
}

TEST_F(MeshRayTest, SkinnedMeshesAreHitWhereTheirBonesHoldThem) {
    Object& model = Make(R"({"children": [{"name": "bone"}, {"name": "skin", "SkinnedMeshRenderer": {
        "mesh": {"bone": "bone", "shapes": [{"shape": "box"}]}}}]})");
    // Only the bone moves, and the skin's own object stays at the origin. No step runs before the
    // rays, so the bone's position has to be taken as it is now.
    model.Child("bone").SetPosition({5, 0, 0});
    const Renderer& skin = model.Get<Renderer>("skin");
    EXPECT_FALSE(RaycastRenderer(skin, {{0, 0, -5}, {0, 0, 1}}));
    const auto hit = RaycastRenderer(skin, {{5, 0, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    // The box reaches 0.5 either way from its bone, and the ray comes from negative z, so the
    // nearer face is at -0.5.
    EXPECT_NEAR(hit->point.z, -0.5f, 1e-4);
}

}  // namespace
}  // namespace engine
