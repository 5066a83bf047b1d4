/*
 * Turns a click into one call on the controls of the target object, chosen by the call setting,
 * and registers the demonstration components.
 */
#include "physics/swing/demo/demo_button.h"

#include "engine/core/templates.h"
#include "physics/swing/demo/doll_controls.h"
#include "physics/swing/demo/target_sample.h"

namespace swing {

void DemoButton::OnClick() {
    switch (call_) {
        case Call::kAnimate:
            // The button's own object name is the command, so renaming that object changes what
            // the click does.
            return target_->Get<DemoButtonSet>().AnimatorSet(object().name());
        case Call::kFireFirst:
        case Call::kFireSecond:
            // Both fire calls share this line; the flag is true only for the second.
            return target_->Get<IKSampleEventSet>().StartMLPSet(call_ == Call::kFireSecond);
        case Call::kToggleGravity:
            return target_->Get<IKSampleEventSet>().StopRigidbody();
        case Call::kQuit:
            return GameQuit::GameQuitSet();
    }
}

void DemoButton::Load(const Data& data) {
    // Here the reader is given the root object rather than the button's own.
    SettingsReader(data, object().root())("target", target_);
    data.Read("call", call_,
              {{"animate", Call::kAnimate},
               {"fire_first", Call::kFireFirst},
               {"fire_second", Call::kFireSecond},
               {"toggle_gravity", Call::kToggleGravity},
               {"quit", Call::kQuit}});
}

void RegisterDemoComponents() {
    engine::Templates::Register<CameraOperation, RotationTest, DemoButtonSet, DemoDataSet, IKSampleEventSet,
                                GameQuit, Y_PosReset, DemoButton>();
}

}  // namespace swing
