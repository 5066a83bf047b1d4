/*
 * Adds up the forces on one joint and hands the sum to LineEvasiveAction. EDataSet starts from the
 * joint's lag behind COPos and passes one vector through the wind, centrifugal, spring and gravity
 * steps, each of which returns its input unchanged when switched off. Wind phases and spring
 * offsets belong to the chain, not to a joint, so each call moves them on for the calls that
 * follow.
 */
#include <cmath>

#include "engine/core/random.h"
#include "physics/swing/chain.h"

namespace swing {
namespace {

constexpr float kGustChance = 0.1f;
constexpr float kLeastRootMovement = 1e-5f;
constexpr float kSpringRestSquared = 3e-6f;
/// Roughly the mean of three axes; the springs are tuned to this figure rather than to a third.
constexpr float kAxisShare = 0.33f;
/// Frames of this many fixed steps or more get no inertia, which would overshoot.
constexpr float kLongestInertialFrame = 6;
constexpr float kLeastInertia = 1e-4f;

void ZeroBelow(Vec3& v, float least) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(v[axis]) < least) v[axis] = 0;
    }
}

float Draw() { return engine::Random::Range(0.0f, 1.0f); }

}  // namespace

void Chain::EDataSet(int i) {
    Vec3 ddv = (joints_[i].COPos - JointPosition(i)) * MovingResistance * load;
    ddv = WindSet(i, ddv);
    ddv = CentrifugalSet(i, ddv);
    ddv = SpringSet(i, ddv);
    ddv = GravitySet(i, ddv);
    // A joint in contact loses the share CollisionFriction of its motion and feels no pull from
    // neighbour chains, which could drag it back into the collider.
    const bool touching = Reaches(HItFD, i) && !IsZero(HItFD[i]);
    ddv = touching ? ddv * (1 - CollisionFriction) : GroupSet(i, ddv, false);
    if (!FixedTargetOn) ddv *= fpsTime;
    LineEvasiveAction(i, ddv);
}

Vec3 Chain::WindSet(int i, Vec3 pos) {
    if (!IsWindy()) return pos;
    if (i == 0 && !IsZero(RandWind) && Draw() < kGustChance) {
        // Drawn only at the root, so the whole chain shares one gust. Each factor falls between 1
        // - RandWind and 1: a RandWind of 0.3 gives 0.7 to 1.
        for (int axis = 0; axis < 3; ++axis) rand[axis] = (1 - RandWind[axis]) + RandWind[axis] * Draw();
    }
    // The phase advances with every joint, which sends a ripple down the chain.
    for (int axis = 0; axis < 3; ++axis) {
        rana[axis] = std::fmod(rana[axis] + WindSpeed, 360.0f);
        const float wave = std::sin(rana[axis] * engine::kDegToRad);
        // With four joints, addfd * i runs 0, 0.25, 0.5, 0.75, so the root feels no wind.
        const float strength = Wind[axis] * addfd * rand[axis] * static_cast<float>(i);
        pos[axis] += wave * (wave < 0 ? strength * WindPendulum[axis] : strength);
    }
    return pos;
}

Vec3 Chain::CentrifugalSet(int i, const Vec3& pos) const {
    if (!CentrifugalForceOn || i + 1 >= joint_count() || i < Oroot) return pos;
    const Vec3 center = Centroid ? Centroid->position() : JointObj[i]->root().position();
    const Vec3 joint = JointPosition(i);
    const Vec3 child = JointPosition(i + 1);
    const Vec3 outward = Normalized((joint - center) + (child - joint));
    return pos + outward * Centrifugal(i, child, joints_[i + 1].COPos) * static_cast<float>(i);
}

float Chain::Centrifugal(int i, const Vec3& td, const Vec3& md) const {
    // Both are world positions: the angle is the one seen from the world's origin.
    const float radians = engine::AngleBetween(td, md) * engine::kDegToRad;
    return radians * radians * (CentrifugalForce * joints_[i].TargeLength);
}

Vec3 Chain::SpringSet(int i, const Vec3& pos) {
    if (!SpringOn || IsZero(AddSpring)) return pos;
    ZeroBelow(moveData, kLeastRootMovement);
    STPos = springVecSet(STPos + moveData, {}, SVPos);
    SVData = -STPos;
    const Vec3 from_targets = StepTargetSpring(i);
    if (!IsZero(STHPos)) STHPos = springVecSet(STHPos, {}, SVHPos);
    if (!engine::NearlyEqual(sptOldPos, JointPosition(0))) sptOldPos = JointPosition(0);

    const Object& joint = *JointObj[i];
    // AddSpring scales along the joint's own axes, hence the turn to local space and back.
    const Vec3 output = joint.DirectionToLocal(SVData + from_targets + STHPos) * AddSpring;
    if (SquaredLength(output) > kSpringRestSquared) return pos + joint.DirectionToWorld(output) * fpsTime;
    moveData = STPos = SVPos = SVData = {};
    return pos;
}

// Moves opv one damped step towards tpv and keeps the velocity in vad. With hardness 0.1 and
// friction 0.95, an offset of 1 at rest gets velocity -0.095 and becomes 0.905.
Vec3 Chain::springVecSet(const Vec3& opv, const Vec3& tpv, Vec3& vad) const {
    vad = (vad + (tpv - opv) * SpringHardness) * SpringFriction;
    return opv + vad;
}

Vec3 Chain::StepTargetSpring(int i) {
    if (!HasFixedTargets()) return {};
    STIKPos = springVecSet(STIKPos, {}, SVIKPos);

    float distance = 0;
    const std::vector<int>& held = OrEmpty(FixedJointNo);
    for (int k = 0; Reaches(held, k) && Reaches(IKtgl, k); ++k) {
        if (held[k] == i + 1) distance = IKtgl[k];
    }
    const float beyond_range = distance - IKRange;
    const float gain = (AddSpring.x + AddSpring.y + AddSpring.z) * kAxisShare;
    if (beyond_range < 0 || gain == 0) return {};
    // The factor runs from 1 / gain at the edge of the range to 1 at one unit beyond it. A gain of
    // 0.5 gives 2 at the edge and 1.8 at 0.2 beyond.
    const Vec3 pull = STIKPos * (1 / gain + beyond_range * (1 - 1 / gain));
    return IsZero(pull) ? pull : pull / static_cast<float>(joint_count());
}

// Inertia eases a velocity kept per joint towards the joint's weight less the motion so far. With
// four joints the weight is 0.875 of Gravity at the root and 0.5 at the tip.
Vec3 Chain::GravitySet(int i, const Vec3& pos) {
    if (!GravityOn) return pos;
    const Vec3 gravity = engine::kUp * Gravity;
    if (!InertiaOn || fpsTime >= kLongestInertialFrame) return pos + gravity;

    // The root carries the whole chain's weight, the tip half of it.
    const float weight = Gravity * addfd * static_cast<float>(joint_count() - 1 - i) * 0.5f + Gravity * 0.5f;
    Vec3& velocity = joints_[i].IneVPos;
    velocity = (velocity + (engine::kUp * weight - pos) * InertiaSpeed) * InertiaFriction;
    ZeroBelow(velocity, fpsTime * kLeastInertia);
    Vec3 inertia = velocity - gravity * InertiaFriction;
    if (IsWindy()) inertia *= WindPendulum;
    return pos + (gravity + inertia * AddInertia);
}

}  // namespace swing
