#pragma once

#include <memory>

#include "engine/core/object.h"
#include "host/avatar/camera/controller_state.h"
#include "host/avatar/camera/windows_camera_controller.h"
#include "host/core/singleton.h"

namespace Tavrin::Avatar {

/// What the editor asks of its camera. Everything but `state` does nothing while no controller is attached;
/// the scene that shows the editor attaches one and ticks it each frame.
class CameraCtrl : public Singleton<CameraCtrl> {
public:
    void SetControllrtType(ControllerState state);
    /// Changes the mode only when it is another, so it never falls back to moving.
    void LockControllerType(ControllerState state);
    void SetTarget(engine::Ref<engine::Object> object);
    void Hide(ControllerState state);
    void Show(ControllerState state);
    void Update();
    /// `None` without a controller.
    ControllerState state() const { return windowsCamera ? windowsCamera->type : ControllerState::None; }

    std::shared_ptr<WindowsCameraController> windowsCamera;
};

}  // namespace Tavrin::Avatar
