/*
 * Checks the camera's projection, the order in which cameras draw, and the order of the drawings
 * one camera lists. Projection is compared with hand-worked pixels and with the camera's own clip
 * matrix, then undone. The ordering tests build small scenes in which sorting by depth or distance
 * alone would give another answer.
 */
#include "engine/core/screen.h"
#include "engine/scene/draw_list.h"
#include "tests/engine/scene/scene_test.h"

namespace engine {
namespace {

using CameraTest = SceneTest;
using testing::ElementsAre;

TEST_F(CameraTest, ProjectsBothWaysAsItDraws) {
    Screen::Resize(1280, 720);
    Camera& camera =
        Make(R"({"position": [0, 0, 3], "rotation": [0, 180, 0], "Camera": {"field_of_view": 90}})")
            .Get<Camera>();
    // Seen from the camera the point is 2 ahead, 4 up and 1 to the left. At 90 degrees the view
    // reaches 2 up at that depth, so y = 360 + 2 * 360 = 1080, which is off the screen and not
    // clamped; x = 640 - 360 / 2 = 460.
    EXPECT_THAT(camera.WorldToScreenPoint({1, 4, 1}), IsNear(Vec3(460, 1080, 2)));

    camera.object().SetEulerAngles({30, 160, 10});
    // The right half of the screen: its centre is (960, 360) and its half size (320, 360), as used
    // below.
    camera.viewport = {0.5f, 0, 0.5f, 1};
    // Size 0 means perspective, any other size here orthographic.
    for (const float size : {0.0f, 4.0f}) {
        camera.orthographic_size = size;
        const Vec3 point(1, -2, -4);
        const Vec3 pixel = camera.WorldToScreenPoint(point);
        const Vec4 clip = camera.view().to_clip * Vec4(point, 1);
        EXPECT_THAT(Vec2(pixel), IsNear(Vec2(960, 360) + Vec2(clip) / clip.w * Vec2(320, 360)));
        EXPECT_THAT(camera.ScreenToWorldPoint(pixel), IsNear(point));
    }
}

TEST_F(CameraTest, StackedCamerasFollowTheirBaseAndOutliveIt) {
    const Ref<Camera> interface = Make(R"({"Camera": {"interface": true, "depth": 20}})").Get<Camera>();
    const Ref<Camera> role = Make(R"({"Camera": {"overlay": true, "depth": 10}})").Get<Camera>();
    const Ref<Camera> base = Make(R"({"Camera": {}})").Get<Camera>();
    base->Stack(interface);
    // Stacking the same camera twice must not draw it twice.
    base->Stack(interface);
    // The interface camera follows its base, ahead of the role camera, despite its greater depth
    // of 20.
    EXPECT_THAT(Camera::InDrawingOrder(), ElementsAre(base, interface, role));
    EXPECT_EQ(Camera::Main(), base);

    base->object().Destroy();
    // With the base gone, depth decides again: 10 before 20.
    EXPECT_THAT(Camera::InDrawingOrder(), ElementsAre(role, interface));
    EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, ListsWhatItSeesInDrawingOrder) {
    const auto box = [&](float z) -> Renderer& {
        Object& object = Make(R"({"MeshRenderer": {"mesh": {"shape": "box"}}})");
        object.SetPosition({0, 0, z});
        return object.Get<Renderer>();
    };
    box(9);
    box(8);
    box(3).material().SetFloat("_alpha", 0.5f);
    box(4).material().blend = Material::Blend::kAdditive;
    // Nearest of the see-through boxes, yet its order of -1 puts it first among them.
    box(2).material() = {.blend = Material::Blend::kAlpha, .order = -1};
    box(-5);
    box(5).SetEnabled(false);
    box(6).object().SetLayer(Layer::kUnitHide);

    std::vector<float> order;
    for (const Drawing& drawing : ListDrawings(Make(R"({"Camera": {}})").Get<Camera>()))
        order.push_back(drawing.centre.z);
    // Opaque boxes come first, near to far, then see-through ones by order and far to near. The
    // boxes behind the camera, disabled or on the hidden layer are left out.
    EXPECT_THAT(order, ElementsAre(8, 9, 2, 4, 3));
}

}  // namespace
}  // namespace engine
