/*
 * Drives a chain out along MoveVec and back through one travel value, vecData, while fading the
 * solver in SmoothJointObj in and out. Init must come first: it saves the rest pose and the
 * solver's own resistance and gravity, and OnUpdate does nothing until a pose is saved. Each
 * update reads the target hit, moves vecData, poses the joints and then rescales the solver from
 * the saved values.
 */
#include "physics/swing/chain_push.h"

#include <cmath>

#include "engine/core/log.h"

namespace swing {
namespace {

/// A push smaller than this snaps to rest.
constexpr float kLeastPush = 0.0003f;
/// Over this last share of the way back, the joints straighten.
constexpr float kStraighteningShare = 0.2f;
constexpr float kStraighteningRate = 5;  ///< 1 / kStraighteningShare.
constexpr float kLeastShare = 0.001f;
/// A chain that holds on to something sags less.
constexpr float kHeldGravity = 0.3f;

}  // namespace

// Unlike Chain::ChildAutoSet, this does not run Init, so the saved rest pose stays as it was until
// Init runs.
void ChainPush::ChildAutoSet() {
    if (!std::exchange(ChildAutoSetOn, false)) return;
    if (RootObj) {
        JointObj = CollectJoints(*RootObj, engine::Search::kAll);
    } else {
        engine::Log::Info("Please set it up: RootObj");
    }
}

void ChainPush::Load(const Data& data) {
    const SettingsReader read(data, object());
    read("ChildAutoSetOn", ChildAutoSetOn);
    read("RootObj", RootObj);
    read("JointObj", JointObj);
    read("SmoothJointObj", SmoothJointObj);
    read("SJCatchObj", SJCatchObj);
    read("StartMPS", StartMPS);
    read("MovePower", MovePower);
    read("MoveVec", MoveVec);
    read("ShotMoveSpeed", ShotMoveSpeed);
    read("ReturnMoveSpeed", ReturnMoveSpeed);
    read("EndRange", EndRange);
}

void ChainPush::Init() {
    if (JointObj.empty()) return;
    fpsTime = 1;
    vecData = sjvpd = 0;
    setSJ = hitIK = false;
    if (SmoothJointObj) {
        // The saved values are the base for all later scaling, so Init has to run while the solver
        // still holds its own settings.
        movRes = std::exchange(SmoothJointObj->MovingResistance, 0.0f);
        gravity = SmoothJointObj->Gravity;
        SmoothJointObj->GravityOn = false;
    }
    basePos.clear();
    baseRot.clear();
    for (const Ref<Object>& joint : JointObj) {
        // A missing joint still gets an entry, which keeps the indices in step with JointObj.
        basePos.push_back(joint ? joint->local_position() : Vec3());
        baseRot.push_back(joint ? joint->local_rotation() : Quat());
    }
    powd = 1.0f / static_cast<float>(JointObj.size());
}

void ChainPush::OnUpdate() {
    if (basePos.empty()) return;
    MeasureFrame(fpsTime);
    if (SmoothJointObj && !SmoothJointObj->RangeHitIK().empty()) hitIK = SmoothJointObj->RangeHitIK().back();
    MoveObjSet(StartMPS);
    // Comes after MoveObjSet, which sets setSJ, so the solver starts to fade in on the very update
    // that ends the push.
    if (StartMPS && setSJ) SJDataSet(Blend::kIn);
}

void ChainPush::MoveObjSet(bool push) {
    if (push && !hitIK && vecData < EndRange) {
        vecData += ShotMoveSpeed * fpsTime;
    } else if (push) {
        setSJ = true;
    } else if (vecData > 0) {
        vecData -= ReturnMoveSpeed * fpsTime;
        SJDataSet(Blend::kOut);
    }
    // Values below zero count as well, so a return step that overshoots ends here. The kStop call
    // must follow the kOut call above, or the fade would overwrite it. At zero the test fails, so
    // the stop happens once.
    if (vecData != 0 && vecData < kLeastPush) {
        vecData = 0;
        setSJ = false;
        SJDataSet(Blend::kStop);
    }
    vecData = Clamp(vecData, 0.0f, EndRange);
    for (int j = static_cast<int>(basePos.size()) - 1; j >= 0; --j) {
        if (Reaches(JointObj, j) && JointObj[j]) PoseJoint(j, push);
    }
}

void ChainPush::PoseJoint(int j, bool push) {
    Object& joint = *JointObj[j];
    const bool touching = SmoothJointObj && Reaches(SmoothJointObj->HitPosition(), j) &&
                          !IsZero(SmoothJointObj->HitPosition()[j]);
    if (j >= 1 && !touching) {
        // With MovePower and four joints, the joints move 0.25, 0.5 and 0.75 of the travel; the
        // root stays put.
        joint.SetLocalPosition(basePos[j] +
                               MoveVec * vecData * (MovePower ? powd * static_cast<float>(j) : 1));
    }
    if (!push && !touching && vecData > 0 && EndRange != 0) {
        const float share = std::abs(vecData / EndRange);
        if (share < kStraighteningShare) {
            if (SmoothJointObj) SmoothJointObj->GravityOn = false;
            // A share of 0.1 gives a bend of 0.5, halfway between the rest rotation and the
            // present one.
            const float bend = share < kLeastShare ? 0 : share * kStraighteningRate;
            joint.SetLocalRotation(Nlerp(baseRot[j], joint.local_rotation(), bend));
        }
    }
    // Sets the exact rest pose, for the root and touching joints too, so no blending error is left
    // over.
    if (vecData < kLeastPush) {
        joint.SetLocalPosition(basePos[j]);
        joint.SetLocalRotation(baseRot[j]);
    }
}

void ChainPush::SJDataSet(Blend mode) {
    if (!SmoothJointObj) return;
    float gravity_share = 1;
    switch (mode) {
        case Blend::kStop:
            SmoothJointObj->GravityOn = false;
            if (SJCatchObj) SJCatchObj->CatchAllClear();
            sjvpd = 0;
            break;
        case Blend::kIn:
            SmoothJointObj->GravityOn = true;
            sjvpd = hitIK ? 1 : Clamp01(sjvpd + ShotMoveSpeed * fpsTime);
            if (hitIK) gravity_share = kHeldGravity;
            break;
        case Blend::kOut:
            sjvpd = Clamp01(sjvpd - 0.5f * ShotMoveSpeed * fpsTime);
            // Gravity is scaled by sjvpd twice on the way back: at 0.5, resistance is half its own
            // value and gravity a quarter.
            gravity_share = sjvpd;
            break;
    }
    SmoothJointObj->MovingResistance = movRes * sjvpd;
    SmoothJointObj->Gravity = gravity * gravity_share * sjvpd;
}

}  // namespace swing
