/*
 * Gives a sample scene its controls: handlers flip firing and gravity, and on each frame the
 * sliders aim the turrets. Load fills the references by setting name, and OnCreate, which needs
 * them, takes each turret's rotation as the rest that OnUpdate turns from. The other two
 * components put a fallen object back at its starting pose and ask the world to quit.
 */
#include "physics/swing/demo/target_sample.h"

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/root.h"

namespace swing {
namespace {

/// From one end of a slider to the other.
constexpr float kAimDegrees = 40;
constexpr engine::Vec2 kQuitButtonPixel{80, 12};

}  // namespace

void IKSampleEventSet::StopRigidbody() {
    // A toggle in both directions: a second call undoes the first.
    if (rig) rig->use_gravity = !rig->use_gravity;
}

void IKSampleEventSet::StartMLPSet(bool second) {
    Launcher& launcher = launchers_[second ? 1 : 0];
    // The flag and the push component change together; without a push the flag stays as it was.
    if (launcher.push) launcher.push->StartMPS = launcher.fired = !launcher.fired;
}

void IKSampleEventSet::Load(const Data& data) {
    const SettingsReader read(data, object());
    read("MLPaObj", launchers_[0].push);
    read("MLPbObj", launchers_[1].push);
    read("OpaObj", launchers_[0].turret);
    read("OpbObj", launchers_[1].turret);
    read("sliderA", launchers_[0].slider);
    read("sliderB", launchers_[1].slider);
    read("OpcObj", rig);
}

void IKSampleEventSet::Remap(const CloneMap& map) {
    for (Launcher& launcher : launchers_) RemapAll(map, launcher.push, launcher.turret, launcher.slider);
    map.Apply(rig);
}

void IKSampleEventSet::OnCreate() {
    for (Launcher& launcher : launchers_) {
        if (launcher.turret) launcher.rest = launcher.turret->rotation();
    }
}

void IKSampleEventSet::OnUpdate() {
    for (const Launcher& launcher : launchers_) {
        if (!launcher.turret || !launcher.slider) continue;
        // Turning from the rest rotation keeps frames from adding up: a slider at 0 gives -20
        // degrees, 0.5 none and 1 gives +20.
        launcher.turret->SetRotation(launcher.rest *
                                     Euler({0, (launcher.slider->value() - 0.5f) * kAimDegrees, 0}));
    }
}

void Y_PosReset::OnCreate() {
    basePos = object().position();
    baseRot = object().rotation();
}

void Y_PosReset::OnFixedUpdate() {
    if (object().position().y >= ReSetY) return;
    object().SetPosition(basePos);
    object().SetRotation(baseRot);
    // Without this the body would start again with the speed of its fall.
    if (const auto body = object().GetComponent<engine::FallingBody>())
        body->velocity = body->angular_velocity = {};
}

void GameQuit::GameQuitSet() { engine::World::Current().RequestQuit(); }

void GameQuit::OnUpdate() {
    const engine::Input& input = engine::Input::Current();
    if (input.IsHeld(engine::Key::kEscape) || input.WasPressed(engine::Key::kEscape)) GameQuitSet();
    if (btnObj) btnObj->SetLocalPosition({engine::ui::Root::ScreenToInterface(kQuitButtonPixel), 0});
}

}  // namespace swing
