/*
 * Checks how the avatar camera changes modes and answers drags, by feeding pointer events through
 * the engine's input. Each event is pushed, the world is stepped, and only then is CameraCtrl
 * updated. The fixture builds the buttons, the camera and a controller, but a test has to hand the
 * controller to the CameraCtrl singleton itself; until then its calls change nothing.
 */
#include "host/avatar/camera/camera_ctrl.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/launch_resets.h"
#include "engine/scene/camera.h"
#include "engine/ui/sprite.h"
#include "tests/support/world_test.h"

namespace {

using engine::PointerEvent;
using Tavrin::Avatar::CameraCtrl;
using Tavrin::Avatar::ControllerState;
using Tavrin::Avatar::WindowsCameraController;

class CameraCtrlTest : public test::WorldTest {
protected:
    CameraCtrlTest() {
        engine::Object& scene = engine::Object::Create("scene");
        engine::Object& row = engine::Object::Create("Function", scene);
        // The tests reach the buttons by this order: 0 is move, 1 rotate, 2 scale and 3 pen.
        for (const char* name : {"move", "rotate", "scale", "pen"})
            buttons_.emplace_back(&engine::Object::Create(name, row).AddComponent<engine::ui::Sprite>());
        engine::Object& eye = engine::Object::Create("eye");
        eye.SetPosition({0, 1, -5});
        camera_ = &eye.AddComponent<engine::Camera>();
        // A start between the limits of 1 and 40 lets a drag run into either end.
        camera_->field_of_view = 30;
        controller_ = std::make_shared<WindowsCameraController>(engine::Ref<engine::Object>(&scene), camera_);
    }
    // CameraCtrl is a singleton and would otherwise carry a test's controller and mode over into
    // the next one.
    ~CameraCtrlTest() override { engine::LaunchResets::RunAll(); }

    /// Presses, drags by `step` pixels a frame for `frames` frames and lets go, ticking the controller.
    void Drag(engine::Vec2 step, int frames) {
        engine::Vec2 at{400, 300};
        Frame(PointerEvent{engine::kLeftMouseButton, PointerEvent::Phase::kDown, at});
        for (int i = 0; i < frames; ++i) {
            at += step;
            Frame(PointerEvent{engine::kLeftMouseButton, PointerEvent::Phase::kMove, at});
        }
        Frame(PointerEvent{engine::kLeftMouseButton, PointerEvent::Phase::kUp, at});
    }
    void Frame(PointerEvent event) {
        engine::Input::Current().Push(event);
        // The step has to come between the push and the update, so that the controller reads the
        // event as this frame's input. Update is called by hand, as this scene has nothing that
        // ticks it.
        Step();
        CameraCtrl::instance().Update();
    }

    std::vector<engine::Ref<engine::ui::Sprite>> buttons_;
    engine::Ref<engine::Camera> camera_;
    std::shared_ptr<WindowsCameraController> controller_;
};

TEST_F(CameraCtrlTest, WithoutAControllerNothingHappensAndTheStateIsNone) {
    CameraCtrl& ctrl = CameraCtrl::instance();
    ctrl.SetControllrtType(ControllerState::Rotate);
    ctrl.LockControllerType(ControllerState::Pen);
    ctrl.Hide(ControllerState::Move);
    ctrl.SetTarget(&buttons_[0]->object());
    Drag({50, 0}, 3);
    EXPECT_EQ(ctrl.state(), ControllerState::None);
    EXPECT_TRUE(buttons_[0]->object().active());
    EXPECT_EQ(camera_->object().position(), (engine::Vec3{0, 1, -5}));
}

TEST_F(CameraCtrlTest, ASecondPressOfAModeGoesBackToMovingButALockHolds) {
    CameraCtrl& ctrl = CameraCtrl::instance();
    ctrl.windowsCamera = controller_;
    ctrl.SetControllrtType(ControllerState::Rotate);
    EXPECT_EQ(buttons_[1]->sprite_name(), "icon_Spin_1");
    ctrl.SetControllrtType(ControllerState::Rotate);
    EXPECT_EQ(ctrl.state(), ControllerState::Move);
    EXPECT_EQ(buttons_[0]->sprite_name(), "icon_Move_1");
    EXPECT_EQ(buttons_[1]->sprite_name(), "icon_Spin");
    ctrl.LockControllerType(ControllerState::Rotate);
    // Locking a mode twice keeps it, where setting it twice falls back to Move.
    ctrl.LockControllerType(ControllerState::Rotate);
    EXPECT_EQ(ctrl.state(), ControllerState::Rotate);

    ctrl.SetControllrtType(ControllerState::None);
    // The icon of the mode in use ends in '1', so with None no button may have that ending.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons_[i]->sprite_name().back() == '1', false) << i;
    ctrl.Hide(ControllerState::Pen);
    EXPECT_FALSE(buttons_[3]->object().active());
    ctrl.Show(ControllerState::Pen);
    EXPECT_TRUE(buttons_[3]->object().active());
}

TEST_F(CameraCtrlTest, DragsPanSpinAndZoomOnlyInTheirModesAndWithinTheirLimits) {
    CameraCtrl& ctrl = CameraCtrl::instance();
    ctrl.windowsCamera = controller_;
    const engine::Vec3 start = camera_->object().position();
    for (const ControllerState still : {ControllerState::None, ControllerState::Pen}) {
        ctrl.LockControllerType(still);
        Drag({40, 25}, 4);
        EXPECT_EQ(camera_->object().position(), start);
    }

    ctrl.LockControllerType(ControllerState::Move);
    Drag({10, 0}, 5);  // 5 axis units: a tenth of the pixels
    // Ten pixels are one axis unit, so five frames make 5 units, and 5 * 0.02 is 0.1. The sign is
    // negative because the camera goes against the drag.
    EXPECT_NEAR(camera_->object().position().x, -5 * 0.02f, 1e-4f);

    ctrl.LockControllerType(ControllerState::Scale);
    Drag({0, 200}, 30);  // two degrees a frame
    // Thirty frames of two degrees would take 30 down to -30; the view stops at 1. The drag back
    // is 3 degrees a frame, which would give 61 after twenty frames, and stops at 40.
    EXPECT_EQ(camera_->field_of_view, 1);
    Drag({0, -300}, 20);
    EXPECT_EQ(camera_->field_of_view, 40);

    ctrl.LockControllerType(ControllerState::Rotate);
    Drag({0, 300}, 30);
    EXPECT_GE(controller_->nowCamEulerX, -90);
    Drag({0, -300}, 60);
    EXPECT_LE(controller_->nowCamEulerX, 90);
    // Kept after the pitch has been driven up and down, so that the sideways drag can be compared
    // with it exactly.
    const float pitch = controller_->nowCamEulerX;
    Drag({300, 0}, 5);
    EXPECT_EQ(controller_->nowCamEulerX, pitch) << "a sideways drag only turns round the avatar";
    EXPECT_NE(camera_->object().position(), start);
}

}  // namespace
