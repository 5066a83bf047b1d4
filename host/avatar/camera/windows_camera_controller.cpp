/*
 * Pans, turns and zooms the editor's camera as the left button is dragged, and marks the chosen
 * mode on its buttons. OnFrame is to run once a frame: it measures the pointer's movement, which
 * GetAxisValue scales for the current mode. Each press decides whether the drag that follows
 * counts, and that holds until the next press.
 */
#include "host/avatar/camera/windows_camera_controller.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "host/core/game_object_extension.h"

namespace Tavrin::Avatar {
namespace {

constexpr int kLeftButton = engine::kLeftMouseButton;
/// Mouse axes count a tenth per pixel of pointer movement.
constexpr float kAxisPerPixel = 0.1f;
constexpr float kSpinFollow = 9;
/// Pitches smaller than this are not worth a turn.
constexpr float kLeastPitch = 0.02f;
// In the order of ControllerState from Move to Pen, because the mode's value is used as the index
// of its button.
constexpr std::array<std::string_view, WindowsCameraController::kButtons> kButtonPaths = {
    "Function/move", "Function/rotate", "Function/scale", "Function/pen"};

// Turns the object's offset from the pivot and its rotation alike, so it keeps the same side
// towards the pivot. With the pivot at the origin, half a turn about the y axis takes (0, 0, -10)
// to (0, 0, 10).
void TurnAround(engine::Object& object, engine::Vec3 pivot, engine::Vec3 axis, float degrees) {
    const engine::Quat turn = engine::AngleAxis(degrees, axis);
    object.SetPosition(pivot + turn * (object.position() - pivot));
    object.SetRotation(turn * object.rotation());
}

}  // namespace

WindowsCameraController::WindowsCameraController(engine::Ref<engine::Object> scene,
                                                 engine::Ref<engine::Camera> camera,
                                                 ColliderTest hits_collider)
    : mainCamera(camera), hits_collider_(std::move(hits_collider)) {
    for (int i = 0; i < kButtons; ++i) {
        if (scene)
            btn_images[i] =
                GameObjectExtension::FindChildComponent<engine::ui::Sprite>(*scene, kButtonPaths[i]);
    }
    // Starting from the present position keeps the first frame from seeing a jump.
    last_pointer_ = engine::Input::Current().mouse_position();
}

void WindowsCameraController::SetControllerType(ControllerState state) {
    // Choosing the current mode again leaves it: Rotate while in Rotate gives Move.
    type = state == type ? ControllerState::Move : state;
    for (int i = 0; i < kButtons; ++i) {
        if (!btn_images[i]) continue;
        // None is -1 and equals no index, so every button then shows its unselected picture.
        btn_images[i]->SetSprite(static_cast<int>(type) == i ? btn_selection_state_sprites[i]
                                                             : btn_notselection_state_sprites[i]);
    }
}

void WindowsCameraController::SetActived(ControllerState state, bool active) {
    const int index = static_cast<int>(state);
    // Rejects None before it can be used as an index.
    if (index < 0 || index >= kButtons || !btn_images[index]) return;
    btn_images[index]->object().SetActive(active);
}

float WindowsCameraController::GetAxisValue(std::string_view axis) const {
    if (!engine::Input::Current().IsPointerHeld(kLeftButton)) return 0;
    // A drag of 10 pixels in one frame gives 1.
    if (axis == "Mouse X") return pointer_motion_.x * kAxisPerPixel;
    if (axis == "Mouse Y") return pointer_motion_.y * kAxisPerPixel;
    return 0;
}

float WindowsCameraController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::Clamp(angle, min, max);
}

void WindowsCameraController::OnFrame() {
    const engine::Input& input = engine::Input::Current();
    const engine::Vec2 pointer = input.mouse_position();
    // Measured even while dragging is off, so a new drag does not begin with the distance covered
    // before it.
    pointer_motion_ = pointer - last_pointer_;
    last_pointer_ = pointer;
    if (input.WasPointerPressed(kLeftButton)) {
        // The pointer's pixel position itself, taken as a point in the world, looking along the world's z.
        isActive = !(hits_collider_ && hits_collider_({pointer.x, pointer.y, 0}, engine::kForward));
        // The frame of the press moves nothing; the drag starts with the next one.
        return;
    }
    if (!isActive || !mainCamera) return;
    switch (type) {
        case ControllerState::Move:
            return Pan();
        case ControllerState::Rotate:
            return Spin();
        case ControllerState::Scale:
            return Zoom();
        case ControllerState::None:
        case ControllerState::Pen:
            return;
    }
}

void WindowsCameraController::Pan() {
    engine::Object& eye = mainCamera->object();
    const float scale = engine::Time::scale();
    // The camera goes against the pointer, so the scene seems to follow it.
    eye.SetPosition(eye.position() - eye.right() * (GetAxisValue("Mouse X") * scale * movementSpeed));
    eye.SetPosition(eye.position() - eye.up() * (GetAxisValue("Mouse Y") * scale * movementSpeed));
}

void WindowsCameraController::Spin() {
    engine::Object& eye = mainCamera->object();
    const float scale = engine::Time::scale();
    // The share of the gap closed in this frame: a scale of 0.05 gives 0.45, and from one ninth
    // upwards it is 1, without smoothing.
    const float follow = engine::Clamp01(scale * kSpinFollow);
    // After the button is released the axis reads 0, so the turn fades out over the next frames.
    mouseLeapPose.x = engine::Lerp(mouseLeapPose.x, GetAxisValue("Mouse X") * scale * rotateSpeed, follow);
    mouseLeapPose.y = engine::Lerp(mouseLeapPose.y, GetAxisValue("Mouse Y") * scale * rotateSpeed, follow);
    mouseLeapPose.z = 0;
    TurnAround(eye, target ? target->position() : zeroVector, upVector, mouseLeapPose.x);

    const float pitch = mouseLeapPose.y * rotateSpeed;
    nowCamEulerX -= pitch;
    // The sum is tested before the camera tilts. A pitch that would leave the range is taken back
    // and its speed cleared; the sideways turn above stays.
    if (nowCamEulerX > maxAngle || nowCamEulerX < minAngle) {
        mouseLeapPose.y = 0;
        nowCamEulerX += pitch;
        return;
    }
    if (std::abs(pitch) >= kLeastPitch) TurnAround(eye, zeroVector, eye.right(), -pitch);
}

void WindowsCameraController::Zoom() {
    const bool held = engine::Input::Current().IsPointerHeld(kLeftButton);
    // Vertical movement takes precedence; horizontal movement zooms only in a frame without any.
    // Positive movement narrows the field of view, which enlarges the picture.
    const std::string_view axis = held && GetAxisValue("Mouse Y") != 0 ? "Mouse Y" : "Mouse X";
    const float amount = held ? GetAxisValue(axis) : 0;
    mainCamera->field_of_view =
        engine::Clamp(mainCamera->field_of_view - amount * zoomSpeed, minFieldOfView, maxFieldOfView);
}

}  // namespace Tavrin::Avatar
