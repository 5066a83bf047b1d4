#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/camera.h"
#include "engine/ui/sprite.h"
#include "host/avatar/camera/controller_state.h"

namespace Tavrin::Avatar {

/// Works the editor's camera with the mouse in one of four modes picked by four buttons: pan, spin round the
/// avatar, zoom, or hold still while the pointer paints.
class WindowsCameraController {
public:
    static constexpr int kButtons = 4;
    /// Whether a ray from a point along a direction meets something the pointer can paint.
    using ColliderTest = std::function<bool(engine::Vec3 origin, engine::Vec3 direction)>;

    /// Takes the four buttons below `scene` ("Function/move", "Function/rotate", "Function/scale",
    /// "Function/pen") and drives `camera`.
    WindowsCameraController(engine::Ref<engine::Object> scene, engine::Ref<engine::Camera> camera,
                            ColliderTest hits_collider = {});

    /// A second press of the mode's button goes back to moving.
    void SetControllerType(ControllerState state);
    /// Shows or hides the button of that mode; `None` is ignored.
    void SetActived(ControllerState state, bool active);
    /// One frame of mouse handling.
    void OnFrame();
    /// The named mouse axis ("Mouse X", "Mouse Y") while the left button is held, else 0.
    float GetAxisValue(std::string_view axis) const;
    static float ClampAngle(float angle, float min, float max);
    void Update() {}
    void HandleInput() {}

    engine::Ref<engine::Object> target;
    engine::Vec3 mouseLeapPose{0};
    float rotateSpeed = 2;
    float movementSpeed = 0.02f;
    float nowCamEulerX = 0;
    float maxAngle = 90, minAngle = -90;
    float maxFieldOfView = 40, minFieldOfView = 1;
    float zoomSpeed = 0.1f;
    ControllerState type = ControllerState::None;
    std::array<std::string, kButtons> btn_selection_state_sprites{"icon_Move_1", "icon_Spin_1", "icon_Zoom_1",
                                                                  "icon_Brush_1"};
    std::array<std::string, kButtons> btn_notselection_state_sprites{"icon_Move", "icon_Spin", "icon_Zoom",
                                                                     "icon_Brush"};
    std::array<engine::Ref<engine::ui::Sprite>, kButtons> btn_images;
    bool isActive = false;
    engine::Ref<engine::Camera> mainCamera;
    const engine::Vec3 rightVector{1, 0, 0}, upVector{0, 1, 0}, zeroVector{0};

private:
    void Pan();
    void Spin();
    void Zoom();

    ColliderTest hits_collider_;
    /// Where the pointer was last frame, for the mouse axes.
    engine::Vec2 last_pointer_{0};
    engine::Vec2 pointer_motion_{0};
};

}  // namespace Tavrin::Avatar
