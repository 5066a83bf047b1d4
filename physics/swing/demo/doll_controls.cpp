/*
 * Runs the doll scene: buttons start moves, switch the wind and choose what a drag does, while a
 * timer decides when the doll glances at the camera. DemoDataSet gathers its chains on creation,
 * and DemoButtonSet looks them up by effect name when it starts. AnimatorSet stores the last move
 * in animMode, which decides both how the next move begins and whether EyesAnimatorSet may glance.
 * Scene objects that are not found are tolerated, and the features that need them do nothing.
 */
#include "physics/swing/demo/doll_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace swing {
namespace {

using engine::Log;
using engine::World;

constexpr double kGlanceSeconds = 4;
constexpr float kGlanceDistance = 3;
constexpr float kEyeHeight = 0.8f;
constexpr float kCrossFade = 0.5f;
/// The doll ends this move facing away, so whatever follows must first turn it back.
constexpr std::string_view kTurnAround = "RotationF-B";

struct Move {
    // Serves as both the button's object name and the animation state, so the two must match.
    std::string_view name;
    std::string_view after_turn;  ///< The state that first turns the doll back to the front.
    // Becomes the head controller's TargetLook when the move starts.
    bool looks;
    // Lets the timer send the look target towards the camera during the move.
    bool glances;
};

constexpr Move kMoves[] = {
    {"Jump", "RotationB-FToJump", true, true},
    {"BaseWait", "RotationB-FToBaseWait", true, true},
    {"Walk", "RotationB-FToWalk", true, true},
    {"HipHop", "RotationB-FToHipHop", true, true},
    {"Run", "RotationB-FToRun", true, true},
    {"ToStrokeUpward", "RotationB-FToStrokeUpward", true, false},
    {"WaggleHead", "RotationB-FToWaggleHead", false, false},
    {"LookRightAndLeft", "RotationB-FToLookRightAndLeft", false, false},
    {kTurnAround, "RotationB-FToRotationF-B", false, false},
};

const Move* FindMove(std::string_view name) {
    const auto found = std::ranges::find(kMoves, name, &Move::name);
    return found == std::end(kMoves) ? nullptr : found;
}

}  // namespace

void DemoDataSet::Load(const Data& data) {
    const SettingsReader read(data, object());
    read("DataComponent", DataComponent);
    read("EffectName", EffectName);
}

void DemoButtonSet::AnimatorSet(const std::string& button) {
    if (button == "WindEffect") WindEffectSet(windOnOff = !windOnOff);
    if (button == "CamOperation") SetDragMode(true, "Camera move by a click and drag in the scene");
    if (button == "ObjOperation") SetDragMode(false, "Object rotation by a click and drag in the scene");

    const Move* move = FindMove(button);
    if (!animator || !move) return;
    // After "RotationF-B" the button "Walk" plays "RotationB-FToWalk"; after any other move it
    // plays "Walk" itself.
    animator->CrossFade(animMode == kTurnAround ? move->after_turn : move->name, kCrossFade);
    // Despite the name, true turns looking on.
    StopLE(move->looks);
    // Set last, because the choice of state above needs the previous move.
    animMode = button;
}

void DemoButtonSet::WindEffectSet(bool on) {
    for (const Ref<SmoothJoint>& chain : sjWco) {
        if (!chain) continue;
        chain->WindOn = on;
        chain->SJDataReset();
    }
}

void DemoButtonSet::LookEventSet(bool on) {
    if (!LookTarget || !camTra || !AnimatorObject) return;
    const Vec3 toward =
        Normalized(AnimatorObject->PointToLocal(camTra->position()) - AnimatorObject->position());
    // Switching off returns the target to where OnStart found it.
    LookTarget->SetPosition(on ? toward * kGlanceDistance + engine::kUp * kEyeHeight : oldLookPos);
}

void DemoButtonSet::StopLE(bool on) {
    if (targetlS) targetlS->TargetLook = on;
}

void DemoButtonSet::EyesAnimatorSet() {
    const Move* move = FindMove(animMode);
    // The draw is rounded to a whole number from 0 to 10, so 2 and above pass. That is any raw
    // value from 0.15 up, about 85% of an even draw.
    const bool glance = move && move->glances && expression > 1;
    // LookMode still holds the previous answer here. A continuing glance is therefore aimed afresh
    // at each draw, and one that has just ended puts the target back once.
    if (glance || LookMode) LookEventSet(glance);
    LookMode = glance;
}

void DemoButtonSet::Load(const Data& data) {
    const SettingsReader read(data, object());
    read("AnimatorObject", AnimatorObject);
    read("LookTarget", LookTarget);
    read("TLSObject", TLSObject);
}

void DemoButtonSet::OnStart() {
    timeData = engine::Time::real_now();
    if (LookTarget) oldLookPos = LookTarget->position();
    if (AnimatorObject) animator = AnimatorObject->GetComponent<engine::Animator>();
    FindInfoText();
    FindCamera();
    FindHeadController();
    FindWindChains();
}

void DemoButtonSet::OnUpdate() {
    // Measured in real time; the start time is renewed below after each draw.
    if (engine::Time::real_now() - timeData <= kGlanceSeconds) return;
    expression = std::nearbyint(engine::Random::Range(0.0f, 1.0f) * 10);
    timeData = engine::Time::real_now();
    EyesAnimatorSet();
}

void DemoButtonSet::FindInfoText() {
    const Ref<Object> canvas = World::Current().FindByName("CanvasInfo");
    if (const Ref<Object> info = canvas ? canvas->Find("info") : nullptr) {
        infoText = info->GetComponent<engine::ui::Label>();
    } else {
        Log::Info("InfoObj Null!");
    }
}

void DemoButtonSet::FindCamera() {
    camTra = World::Current().FindByTag("MainCamera");
    if (camTra) {
        CamOpe = camTra->GetComponent<CameraOperation>();
        RotTes = camTra->GetComponent<RotationTest>();
    } else {
        Log::Info("CameraObj Null!");
    }
    if (!CamOpe) Log::Info("CameraOperation Null!");
    if (!RotTes) Log::Info("RotationTest Null!");
}

void DemoButtonSet::FindHeadController() {
    if (!TLSObject) return Log::Info("TLSObject Null!");
    // TLSObject may be any controller on its object. All of that object's controllers are searched
    // for one that operates "Head", and the last match wins.
    for (const Ref<TargetLookSet>& controller : TLSObject->object().GetComponents<TargetLookSet>()) {
        for (const Ref<Object>& operated : OrEmpty(controller->OperationObj)) {
            if (operated && operated->name() == "Head") targetlS = controller;
        }
    }
}

void DemoButtonSet::FindWindChains() {
    const Ref<Object> events = World::Current().FindByName("DollEventSystem");
    if (!events) return;
    for (const Ref<DemoDataSet>& set : events->GetComponents<DemoDataSet>()) {
        // Takes a copy of the list, so the set must have gathered its chains by now. If several
        // sets carry this name, the last one is used.
        if (set->EffectName == "SHEffect") sjWco = set->sjClass;
    }
}

void DemoButtonSet::SetDragMode(bool move_camera, const char* hint) {
    if (!CamOpe || !RotTes) return;
    // The two flags are always set as opposites, so one drag does not both move the camera and
    // spin the object.
    CamOpe->CameraModeF = move_camera;
    RotTes->RotationTestF = !move_camera;
    if (infoText) infoText->SetText(hint);
}

}  // namespace swing
