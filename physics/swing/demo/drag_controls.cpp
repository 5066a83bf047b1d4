/*
 * Turns pointer drags into camera movement or object rotation. FollowDrag notes the value where
 * the press began and, while the press lasts, hands Drag the offset from that fixed start every
 * frame. Each subclass supplies its own measure through PointerValue, so both ends of the offset
 * are in the same units.
 */
#include "physics/swing/demo/drag_controls.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/scene/camera.h"

namespace swing {
namespace {

using engine::Input;

constexpr float kUnitsPerPixel = 0.0001f;

/// The first finger if there is one, otherwise the mouse.
engine::Vec2 PointerPixel(const Input& input) {
    for (const engine::PointerEvent& pointer : input.pointers()) {
        if (pointer.pointer >= 0) return pointer.position;
    }
    return input.mouse_position();
}

}  // namespace

void DragControl::FollowDrag() {
    constexpr int kFirstFinger = 0;
    const Input& input = Input::Current();
    const Vec3 value = PointerValue(PointerPixel(input));
    // Only a press outside a drag sets the start; a second finger landing later does not move it.
    // The first frame therefore has no travel.
    if (!mouseF &&
        (input.WasPointerPressed(engine::kLeftMouseButton) || input.WasPointerPressed(kFirstFinger))) {
        mouseF = true;
        oldMousePos = value;
    }
    if (!input.IsPointerHeld(engine::kLeftMouseButton) && !input.IsPointerHeld(kFirstFinger)) mouseF = false;
    if (mouseF) Drag(value - oldMousePos);
}

void CameraOperation::Load(const Data& data) {
    data.Read("MaxPosition", MaxPosition);
    data.Read("MiniPosition", MiniPosition);
    data.Read("MouseSensibility", MouseSensibility);
}

void CameraOperation::OnUpdate() {
    if (CameraModeF) FollowDrag();
}

// 200 pixels make 0.02, applied every frame of the drag. The constant depth cancels out in the
// offset.
Vec3 CameraOperation::PointerValue(engine::Vec2 pixel) const { return Vec3(pixel, 1) * kUnitsPerPixel; }

void CameraOperation::Drag(const Vec3& travel) {
    if (IsZero(travel)) return;
    const Vec3 now = object().position();
    // Sideways travel goes into z and vertical travel into y, each kept within its limits, while x
    // is pinned to 0.
    object().SetPosition({0, Clamp(now.y + travel.y * MouseSensibility.y, MiniPosition.y, MaxPosition.y),
                          Clamp(now.z + travel.x * MouseSensibility.x, MiniPosition.z, MaxPosition.z)});
}

void RotationTest::Load(const Data& data) {
    const SettingsReader read(data, object());
    read("TargetObj", TargetObj);
    read("TestObj", TestObj);
    read("RotSpeed", RotSpeed);
}

void RotationTest::OnStart() { RotationCameraSet(PointerValue(PointerPixel(Input::Current()))); }

void RotationTest::OnUpdate() {
    if (RotationTestF) FollowDrag();
}

Vec3 RotationTest::PointerValue(engine::Vec2 pixel) const {
    const Ref<engine::Camera> camera = object().GetComponent<engine::Camera>();
    // Without a camera every value is zero, and so is the travel.
    return camera ? camera->ScreenToWorldPoint({pixel, 1}) : Vec3();
}

void RotationTest::RotationCameraSet(const Vec3& travel) {
    if (!TargetObj || !TestObj) return;
    const Vec3 eye = object().position();
    // The camera itself stays put: this is the angle it would cover round the pivot if it moved by
    // the scaled travel, and only the part about y is used.
    const float yaw = PosRotSet(TargetObj->position(), eye + travel * RotSpeed, eye, *TargetObj).y;
    // The turn adds to the current rotation on each call. The remainder keeps its sign, so 370
    // becomes 10 and -370 becomes -10.
    TestObj->SetLocalRotation(TestObj->local_rotation() * Euler({0, std::fmod(yaw, 360.0f), 0}));
}

}  // namespace swing
