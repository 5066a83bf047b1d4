/*
 * Each late update finds the point to look at, measures the turn from the head's forward marker to
 * it and eases towards that turn. The result goes on top of the head's present local rotation, is
 * limited against the rest rotation taken in Init, and is copied to the followers. A restart of
 * the easing stores the turn reached so far in OldRA, so a new aim continues from there.
 */
#include "physics/swing/look_at.h"

#include <cmath>

#include "engine/scene/camera.h"

namespace swing {
namespace {

constexpr float kBehindDegrees = 120;
/// The part of the easing speed that depends on how far aside the target is.
constexpr float kDecliningShare = 0.3f;
constexpr float kSteadyShare = 0.7f;

}  // namespace

void LookAt::ReHeadRotationSet() {
    if (!OperationObj) return;
    OldRA = ctrqd;
    headrotAng = FreeRoll ? 1 : 0;
}

void LookAt::Load(const Data& data) {
    LoadLimits(data);
    const SettingsReader read(data, object());
    read("RootObj", RootObj);
    read("CameraObj", CameraObj);
    read("CenterObj", CenterObj);
    read("CenterObjGol", CenterObjGol);
    read("OperationObj", OperationObj);
    read("LookTargetObj", LookTargetObj);
    read("TargetLook", TargetLook);
    read("LookRotSpeed", LookRotSpeed);
    read("AddRoll", AddRoll);
    read("FreeRoll", FreeRoll);
    read("ResetRoll", ResetRoll);
    read("RateDecline", RateDecline);
    read("OffsetTarget", OffsetTarget);
}

void LookAt::Remap(const CloneMap& map) {
    RemapAll(map, RootObj, CameraObj, CenterObj, CenterObjGol, OperationObj, LookTargetObj);
}

void LookAt::Init() {
    headrotAng = outDot = 0;
    fpsTime = 1;
    oldPvd = {};
    OldRA = ctrqd = {};
    OldAng = CenterObj ? CenterObj->local_rotation() : Quat();
    // Starting from the present point keeps the first frame from counting as a move.
    oldEyeTgt = LookTargetObj ? EyePoint() : Vec3();
}

void LookAt::OnLateUpdate() {
    if (!LookTargetObj || !OperationObj) return;
    MeasureFrame(fpsTime);
    const Vec3 eye = EyePoint();
    // A moving target restarts the easing every frame, which makes it a smooth pursuit.
    if (!engine::NearlyEqual(eye, oldEyeTgt)) {
        ReHeadRotationSet();
        oldEyeTgt = eye;
    }
    if (CenterObj && CenterObjGol) TargetPosSet(eye);
}

Vec3 LookAt::EyePoint() const {
    const Vec3 target = LookTargetObj->position();
    float scale = 1;
    if (RootObj && CameraObj) {
        // The offset grows with distance: 2 units away with a field of view of 45 degrees, the
        // tangent is 1 and the scale 2.
        scale = glm::distance(target, RootObj->position()) *
                std::tan(CameraObj->field_of_view * engine::kDegToRad);
    }
    return target + LookTargetObj->DirectionToLocal(OffsetTarget * scale);
}

void LookAt::TargetPosSet(const Vec3& eye) {
    Vec3 turn = WantedTurn(eye);
    if (!TargetLook) {
        // Restarted on every frame, the easing covers a share of what is left each time, so the
        // head slows down as it nears no turn.
        ReHeadRotationSet();
        turn = {};
    }
    AdvanceEasing(eye);
    ctrqd = Nlerp(OldRA, Euler(turn * AddRoll), headrotAng);

    const Quat rotation = fixingSet(CenterObj->local_rotation() * ctrqd, OldAng);
    CenterObj->SetLocalRotation(rotation);
    for (const Ref<Object>& follower : *OperationObj) {
        if (follower) follower->SetLocalRotation(rotation);
    }
}

Vec3 LookAt::WantedTurn(const Vec3& eye) {
    const Object& head = *CenterObj;
    const Vec3 marker = CenterObjGol->position();
    if (engine::AngleBetween(head.PointToLocal(eye), head.PointToLocal(marker)) < kBehindDegrees) {
        outDot = 0;
        return oldPvd = PosRotSet(head.position(), eye, marker, head);
    }
    const float side = RootObj ? glm::dot(RootObj->right(), Normalized(eye - RootObj->position())) : 0;
    // The side is kept from the first frame behind until the target comes back to the front, which
    // sets it to 0 again.
    if (outDot == 0) outDot = side;
    const bool crossed = (side > 0 && outDot < 0) || (side < 0 && outDot > 0);
    // With ResetRoll off, a target that went behind at 0.3 keeps the last turn until its side
    // falls below 0.
    if (!ResetRoll && !crossed) return oldPvd;
    ReHeadRotationSet();
    return {};
}

void LookAt::AdvanceEasing(const Vec3& eye) {
    if (headrotAng < 1) {
        const Vec3 head = CenterObj->position();
        // This is 1 straight ahead and 0 at a right angle, so with RateDecline, a speed of 0.01
        // and fpsTime at 1, the step is 0.007 or 0.01.
        const float ahead =
            std::abs(glm::dot(Normalized(CenterObjGol->position() - head), Normalized(eye - head)));
        const float aside = RateDecline ? 1 - ahead : 1;
        headrotAng += fpsTime * (aside * LookRotSpeed * kDecliningShare + LookRotSpeed * kSteadyShare);
    }
    headrotAng = FreeRoll ? 1 : Clamp01(headrotAng);
}

}  // namespace swing
