/*
 * Passes the editor's camera requests to the attached controller and drops them while there is
 * none.
 */
#include "host/avatar/camera/camera_ctrl.h"

namespace Tavrin::Avatar {

void CameraCtrl::SetControllrtType(ControllerState state) {
    // The controller treats a repeated mode as a switch back to Move; LockControllerType avoids
    // that.
    if (windowsCamera) windowsCamera->SetControllerType(state);
}

void CameraCtrl::LockControllerType(ControllerState state) {
    if (windowsCamera && windowsCamera->type != state) windowsCamera->SetControllerType(state);
}

void CameraCtrl::SetTarget(engine::Ref<engine::Object> object) {
    if (windowsCamera) windowsCamera->target = object;
}

void CameraCtrl::Hide(ControllerState state) {
    // None has the value -1 and so no button to hide.
    if (windowsCamera && state != ControllerState::None) windowsCamera->SetActived(state, false);
}

void CameraCtrl::Show(ControllerState state) {
    if (windowsCamera && state != ControllerState::None) windowsCamera->SetActived(state, true);
}

void CameraCtrl::Update() {
    if (windowsCamera) windowsCamera->OnFrame();
}

}  // namespace Tavrin::Avatar
