/*
 * Checks the GameObjectExtension helpers that measure, photograph, search, merge and give
 * colliders to scene objects, and the way pointer and visibility events reach an object's
 * listeners. Most cases build a small tree from Cube or hand-made meshes, call a helper and
 * compare the outcome with figures that can be worked out on paper. The event case instead pushes
 * pointer input and steps single frames, noting who hears what. The screen size and the snapshot
 * maker are global, so a case that changes one sets it again before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/data.h"
#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/scene/mesh.h"
#include "engine/scene/snapshot.h"
#include "host/core/game_object_extension.h"
#include "tests/host/support/host_world.h"

namespace Tavrin {
namespace {

namespace Go = GameObjectExtension;
using engine::Object;
using engine::Vec3;

class SceneObjectTest : public test::HostTest {
protected:
    // The size is the whole edge: a cube of size 2 reaches 1 from its centre along each axis.
    static Object& Cube(const std::string& name, const Vec3& at, float size = 1,
                        engine::Ref<Object> parent = nullptr) {
        Object& cube = Object::Create(name, parent);
        cube.SetPosition(at);
        cube.AddComponent<engine::MeshRenderer>().SetMesh(engine::Mesh::Read(
            engine::Data::Parse(R"({"shape": "box", "size": )" + std::to_string(size) + "}", "cube")));
        return cube;
    }
};

TEST_F(SceneObjectTest, BoundsAndCentresOfRenderers) {
    Object& group = Object::Create("group");
    Cube("a", {10, 0, 0}, 1, &group);
    EXPECT_NEAR(glm::distance(Go::Calculate_CenterPoint(group), Vec3(10, 0, 0)), 0, 1e-5);
    Cube("b", {12, 0, 0}, 1, &group);
    // With several renderers the centre is not their average of 11. The box measured here reaches
    // from zero, where the group stands, to b's far side at 12.5, and half of that is 6.25.
    EXPECT_NEAR(glm::distance(Go::Calculate_CenterPoint(group), Vec3(6.25f, 0, 0)), 0, 1e-5);
    const engine::Bounds box = Go::GetBoundingBox(&group);
    // This box holds the two cubes alone, from 9.5 to 12.5, so its centre is 11.
    EXPECT_NEAR(box.centre().x, 11, 1e-5);
    // Without a renderer the result is a box of no size at the origin.
    const engine::Bounds none = Go::GetBoundingBox(&Object::Create("empty"));
    EXPECT_EQ(none.least, Vec3(0));
    EXPECT_EQ(none.most, Vec3(0));
}

TEST_F(SceneObjectTest, FocusBacksTheCameraOffUntilTheBoundsFit) {
    // A square screen makes the view equally wide and high, so one angle decides the distance.
    engine::Screen::Resize(500, 500);
    Object& eye = Object::Create("eye");
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.field_of_view = 60;
    const Vec3 focus = Go::FocusCameraOnGameObject(camera, &Cube("box", {0, 0, 0}, 2));
    // Half the diagonal of a cube of size 2 is the root of 3, about 1.732. Divided by 0.5, the
    // sine of half the 60 degree view, it gives 3.464, and 0.4 on top makes 3.864.
    EXPECT_NEAR(focus.z, std::sqrt(3.0f) / 0.5f + 0.4f, 1e-3);
    // The camera stands at the returned distance on the negative z side, looking towards positive
    // z.
    EXPECT_NEAR(eye.local_position().z, -focus.z, 1e-5);
    // The size outlives the case, so it is set again for those that follow.
    engine::Screen::Resize(1280, 720);
}

TEST_F(SceneObjectTest, AScreenshotFramesTheObjectAndPutsTheCameraBack) {
    Object& eye = Object::Create("eye");
    eye.SetPosition({1, 2, 3});
    eye.SetLocalScale(Vec3(2));
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.field_of_view = 40;
    Object& box = Cube("crate(Clone)", {10, 0, 0}, 2);
    // Without a snapshot maker there is no picture to return, and the call throws.
    EXPECT_THROW(Go::Screenshot(camera, 8, 4, &box), std::runtime_error);

    Vec3 seen_from;
    // Notes where the camera stands at the moment of the picture and paints a single pixel in the
    // last column of the first row, by which the result can be recognised.
    engine::SetSnapshotMaker([&](const engine::Camera& shooter, int width, int height) {
        seen_from = shooter.object().position();
        engine::Image picture(width, height);
        picture.at(width - 1, 0) = {255, 0, 0, 255};
        return picture;
    });
    const auto picture = Go::Screenshot(camera, 8, 4, &box);
    // The maker refers to locals of this case, so it must be gone before they are.
    engine::SetSnapshotMaker(nullptr);
    ASSERT_TRUE(picture);
    // The picture is named after the object, without the "(Clone)" ending.
    EXPECT_EQ(picture->name(), "crate");
    EXPECT_EQ(picture->width(), 8);
    EXPECT_EQ(picture->height(), 4);
    EXPECT_EQ(picture->image().at(7, 0).r, 255);
    EXPECT_NEAR(seen_from.x, 10, 1e-4) << "the picture is taken from in front of the object";
    // Position, scale and field of view are back at the values set above, although the camera
    // stood at x = 10 for the picture.
    EXPECT_NEAR(glm::distance(eye.position(), Vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_EQ(eye.local_scale(), Vec3(2));
    EXPECT_EQ(camera.field_of_view, 40);
}

TEST_F(SceneObjectTest, ShadersAreReadAgainByNameOrFromTheFallback) {
    Object& root = Cube("root", {0, 0, 0});
    engine::Material& named = root.GetComponent<engine::MeshRenderer>()->material();
    // The material gets a shader that can be found again, and then values that differ from it: the
    // reset must undo lit and order but leave the tint.
    named.Read(engine::Data::Parse(R"("material/aim_marker")", "named"));
    named.lit = true;
    named.order = 5;
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    named.tint = grey;
    engine::Material& lost =
        Cube("lost", {0, 0, 0}, 1, &root).GetComponent<engine::MeshRenderer>()->material();
    // No shader has this name, so the reset turns to the fallback passed as its second argument.
    lost.shader = "material/gone";
    Object& off = Cube("off", {0, 0, 0}, 1, &root);
    off.SetActive(false);

    Go::ResetMaterialShader(root, "material/aim_marker");
    EXPECT_FALSE(named.lit);
    EXPECT_EQ(named.order, -1);
    EXPECT_EQ(named.tint, grey) << "colours are the material's own";
    EXPECT_EQ(lost.blend, engine::Material::Blend::kAlpha);
    EXPECT_EQ(lost.shader, "material/aim_marker");
    // Still lit, while aim_marker is not: the reset never touched this material.
    EXPECT_TRUE(off.GetComponent<engine::MeshRenderer>()->material().lit) << "inactive renderers are skipped";
}

TEST_F(SceneObjectTest, LookupsFluentSettersAndTypedListeners) {
    // Parent and child share a name on purpose. The search for a parent starts above the given
    // object, so mid finds root, and root does not find itself.
    Object& root = Object::Create("hat");
    Object& mid = Object::Create("hat", &root);
    Object& leaf = Object::Create("leaf", &mid);
    EXPECT_EQ(Go::FindParent(mid, "hat").get(), &root);
    EXPECT_FALSE(Go::FindParent(root, "hat"));
    // A path starts with the children of the given object, so "hat/leaf" leads through mid; "leaf"
    // alone is no direct child and is not searched for deeper down.
    EXPECT_EQ(Go::FindChild(root, "hat/leaf").get(), &leaf);
    EXPECT_FALSE(Go::FindChild(root, "leaf"));
    // Each setter returns its object, so calls can be nested.
    Go::AsScale(Go::AsName(leaf, "renamed"), Vec3(2));
    EXPECT_EQ(leaf.name(), "renamed");

    std::vector<std::string> heard;
    Go::ListenEngineEvent<std::string>(&leaf, EngineEventNames::PointerDown,
                                       Action<void(std::string)>(&heard, [&heard](const std::string& text) {
                                           heard.push_back(text.empty() ? "none" : text);
                                       }));
    // The listener wants a text but the event carries a number: it is still called, with an empty
    // string, which is noted as "none".
    leaf.GetComponent<FrameHub>()->TriggerEngineEvent(EngineEventNames::PointerDown, 5);
    leaf.GetComponent<FrameHub>()->TriggerEngineEvent(EngineEventNames::PointerDown, std::string("tap"));
    EXPECT_EQ(heard, (std::vector<std::string>{"none", "tap"}));
}

TEST_F(SceneObjectTest, ThePointerOnACollidersObjectAndItsRenderersInViewReachItsListeners) {
    using Kind = EngineEventNames;
    FrameHub::instance();
    Object::Create("eye").AddComponent<engine::Camera>();
    // Both cubes lie on the camera's line of sight, at 5 and at 9, so a pointer in the centre of
    // the screen points at both.
    Object& crate = Cube("crate", {0, 0, 5});
    crate.AddComponent<Collider>().extents = Vec3(0.5f);
    Object& behind = Cube("behind", {0, 0, 9});
    behind.AddComponent<Collider>().extents = Vec3(0.5f);
    std::vector<std::string> heard;
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::PointerEnter, "enter"}, {Kind::PointerOver, "over"},   {Kind::PointerDown, "down"},
        {Kind::PointerDrag, "drag"},   {Kind::PointerUp, "up"},       {Kind::PointerUpAsButton, "button"},
        {Kind::PointerExit, "exit"},   {Kind::BecameVisible, "seen"}, {Kind::BecameInvisible, "unseen"}};
    for (const auto& kind : kinds)
        for (Object* object : {&crate, &behind})
            Go::ListenEngineEvent(object, kind.first,
                                  Action<void(Value)>(object, [&heard, object, name = kind.second](Value) {
                                      heard.push_back(object->name() + " " + name);
                                  }));
    // Pushes one event, forgets what was heard before and runs a single frame, so the result holds
    // just what that frame brought, in order.
    const auto frame = [&](engine::Vec2 where, engine::PointerEvent::Phase phase) {
        engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, where});
        heard.clear();
        Step();
        return heard;
    };
    using Phase = engine::PointerEvent::Phase;
    const engine::Vec2 centre = engine::Screen::size() / 2.0f, corner(4, 4);
    using Heard = std::vector<std::string>;
    // Only the crate gets the pointer, but both objects are in view and become visible.
    EXPECT_EQ(frame(centre, Phase::kMove), (Heard{"crate enter", "crate over", "crate seen", "behind seen"}))
        << "the nearer collider stands in front";
    // The pointer is still on the crate, so it is not entered again.
    EXPECT_EQ(frame(centre, Phase::kDown), (Heard{"crate over", "crate down"}));
    EXPECT_EQ(frame(corner, Phase::kMove), (Heard{"crate exit", "crate drag"})) << "a drag goes on off it";
    EXPECT_EQ(frame(corner, Phase::kUp), (Heard{"crate up"})) << "let go elsewhere: no click";
    frame(centre, Phase::kMove);
    frame(centre, Phase::kDown);
    // Pressed and let go on the same object, which is what the button event asks for; the press
    // before was let go in the corner.
    EXPECT_EQ(frame(centre, Phase::kUp), (Heard{"crate over", "crate up", "crate button"}));
    // Behind the camera the crate loses both pointer and view. The pointer has not moved, yet the
    // other cube is now the first one hit; it was in view already, so it is not seen anew.
    crate.SetPosition({0, 0, -5});
    EXPECT_EQ(frame(centre, Phase::kMove),
              (Heard{"crate exit", "behind enter", "behind over", "crate unseen"}));
}

TEST_F(SceneObjectTest, CombiningMergesSkinsOverSharedBones) {
    Object& avatar = Object::Create("avatar");
    Object& bone = Object::Create("bone", &avatar);
    // Makes a part of one triangle that hangs on the shared bone.
    const auto skin = [&](const std::string& name, const Vec3& at) {
        Object& part = Object::Create(name, &avatar);
        std::vector<engine::Vertex> vertices(3);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i].position = at + Vec3(static_cast<float>(i), 0, 0);
            vertices[i].pose = 1;
        }
        part.AddComponent<engine::SkinnedMeshRenderer>().SetSkin(
            std::make_shared<engine::Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2},
                                           std::vector<std::string>{"bone"}),
            {&bone});
        return &part;
    };
    Object* hat = skin("hat", {0, 1, 0});
    skin("coat", {0, 0, 0});
    const auto merged = Go::Combine(avatar);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->mesh()->vertices().size(), 6u);
    // The second part's indices 0, 1, 2 are moved up by the three vertices before them to 3, 4, 5;
    // unshifted they would draw the first part twice.
    EXPECT_EQ(merged->mesh()->indices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // Both parts name the same bone, so it is listed once.
    EXPECT_EQ(merged->bones().size(), 1u);
    // The parts are switched off, since the merged skin now draws them.
    EXPECT_FALSE(hat->GetComponent<engine::SkinnedMeshRenderer>()->enabled());
    EXPECT_FALSE(Go::Combine(Object::Create("bare")));
}

TEST_F(SceneObjectTest, MergedSkinsShareOneTextureAndKeepTheirBlendShapes) {
    Object& avatar = Object::Create("avatar");
    const auto skin = [&](const std::string& name, engine::Pixel colour,
                          std::vector<engine::BlendShape> shapes) {
        std::vector<engine::Vertex> vertices(3);
        // All vertices have v = 1, the very edge of their texture, where a slip in the mapping
        // would pick the neighbour's colour.
        for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i].uv = {static_cast<float>(i) / 2, 1};
        auto& renderer = Object::Create(name, &avatar).AddComponent<engine::SkinnedMeshRenderer>();
        renderer.SetSkin(std::make_shared<engine::Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2},
                                                        std::vector<std::string>{}, std::move(shapes)),
                         {});
        renderer.material().texture = std::make_shared<engine::Texture>(engine::Image(4, 2, colour));
    };
    skin("face", {255, 0, 0, 255}, {{"smile", {Vec3(0, 1, 0), Vec3(0), Vec3(0)}}});
    skin("hair", {0, 0, 255, 255}, {});
    const auto merged = Go::Combine(avatar);
    ASSERT_TRUE(merged);
    const auto& atlas = merged->material().texture;
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->width(), 4);
    // Two textures of 4 by 2 stacked on each other give 4 by 4.
    EXPECT_EQ(atlas->height(), 4);
    // Turns a coordinate into a pixel. A u of 1 would give column 4 and is held at 3. The 0.01
    // pulls a v on the border into the row before it: 0.5 gives 1.99 and so row 1, the last of the
    // first half.
    const auto texel = [&](engine::Vec2 uv) {
        return atlas->image().at(std::min(3, static_cast<int>(uv.x * 4)),
                                 std::min(3, static_cast<int>(uv.y * 4 - 0.01f)));
    };
    EXPECT_EQ(texel(merged->mesh()->vertices()[0].uv), (engine::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(texel(merged->mesh()->vertices()[5].uv), (engine::Pixel{0, 0, 255, 255}));
    ASSERT_EQ(merged->blend_shape_count(), 1);
    const auto& smile = merged->mesh()->blend_shapes()[0];
    // A merged shape needs an offset for each merged vertex, so the hair's three are filled with
    // zeros.
    ASSERT_EQ(smile.offsets.size(), 6u);
    EXPECT_EQ(smile.offsets[0], Vec3(0, 1, 0));
    EXPECT_EQ(smile.offsets[3], Vec3(0)) << "the hair has no smile";
}

TEST_F(SceneObjectTest, MeshCollidersTakeTheMeshOfTheFirstRenderer) {
    Object& crate = Object::Create("crate");
    // The crate is switched off and has no renderer of its own: the search must reach the lid
    // below it, and the collider goes onto the lid.
    crate.SetActive(false);
    Object& lid = Cube("lid", {5, 0, 0}, 2, &crate);
    const auto collider = Go::GenericMeshCollider(&crate);
    ASSERT_TRUE(collider);
    EXPECT_EQ(&collider->object(), &lid);
    EXPECT_EQ(collider->sharedMesh(), lid.GetComponent<engine::MeshRenderer>()->mesh());
    EXPECT_NEAR(glm::distance(collider->extents, Vec3(1)), 0, 1e-5);
    EXPECT_TRUE(crate.active()) << "the object is switched on";
    // Shaped by the mesh, it meets a sphere at the box's side and not beyond.
    Object& ball = Object::Create("ball");
    // The lid spans x from 4 to 6. At 6.4 a ball of radius 0.5 reaches back to 5.9 and touches it;
    // at 6.6 it reaches 6.1 and does not.
    ball.AddComponent<Collider>().radius = 0.5f;
    ball.SetPosition({6.4f, 0, 0});
    EXPECT_TRUE(collider->Touches(*ball.GetComponent<Collider>()));
    ball.SetPosition({6.6f, 0, 0});
    EXPECT_FALSE(collider->Touches(*ball.GetComponent<Collider>()));

    Go::DestroyMeshCollider(&crate);
    // The reference is empty at once, without a frame in between.
    EXPECT_FALSE(collider) << "it is on its way out";
    EXPECT_FALSE(Go::GenericMeshCollider(nullptr));
    // An object without any renderer is an error, while a null object just gives null.
    EXPECT_THROW(Go::GenericMeshCollider(&Object::Create("bare")), std::invalid_argument);
}

}  // namespace
}  // namespace Tavrin
