/*
 * Shifts and scales joints according to gravity, the springs and pressure. MoveAndScaleSet scales
 * joint i and then moves its child, both from the rest values saved by Init, so changes do not
 * pile up from frame to frame.
 */
#include <algorithm>
#include <cmath>

#include "physics/swing/chain.h"

namespace swing {
namespace {

/// The share of a squash that bulges out along each of the other two axes.
constexpr float kBulge = 0.05f;

// A NaN written to a transform would spread to everything below it, so such an axis gets no
// change.
Vec3 WithoutNan(Vec3 v) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::isnan(v[axis])) v[axis] = 0;
    }
    return v;
}

}  // namespace

void Chain::MoveAndScaleSet(int i) {
    if (!MoveAndScaleOn) return;
    const Vec3 sag = GravitySag(i);
    if (Reaches(OldScale, i) && !IsZero(AddScale)) ScaleJoint(i, sag);
    if (i + 1 >= joint_count() || IsZero(AddMove)) return;

    const Object& joint = *JointObj[i];
    const Vec3 offset =
        sag + joint.DirectionToLocal(SVData + STIKPos * AddIKSpring) + joint.DirectionToLocal(HSVData);
    JointObj[i + 1]->SetLocalPosition(joints_[i + 1].OldPos + WithoutNan(offset * load * AddMove));
}

Vec3 Chain::GravitySag(int i) const {
    if (i < 1) return {};
    // Thicker joints are heavier.
    float mass = 1;
    if (HasRadius(i) && (*CollisionRadius)[i] != 0 && collAverage != 0) {
        mass = (*CollisionRadius)[i] / collAverage;
        // Exaggerates the difference: twice the average radius gives 2.2, half of it 0.45.
        mass *= mass > 1 ? 1.1f : 0.9f;
    }
    float drop = 0.9f * Gravity + addfd * (mass * Gravity * 0.1f) * static_cast<float>(i);
    if (PressureOn) drop *= AddPressureGravity;
    return JointObj[i]->DirectionToLocal(engine::kUp * drop);
}

void Chain::ScaleJoint(int i, const Vec3& sag) {
    const bool has_child = Reaches(OldScale, i + 1);
    Object& joint = *JointObj[i];
    // Back to rest scale first, which also removes a counter-scale the child got from an earlier
    // call.
    joint.SetLocalScale(OldScale[i]);
    if (has_child) JointObj[i + 1]->SetLocalScale(OldScale[i + 1]);

    const Vec3 springs = SVData + STIKPos + STHPos * AddImpact;
    // Sideways sway counts by size alone, while the vertical part keeps its sign.
    Vec3 stretch = joint.DirectionToLocal({std::abs(springs.x), springs.y, std::abs(springs.z)}) * addfd *
                   static_cast<float>(i);
    if (hsjn == i) stretch += PressureSquash(i);
    const Vec3 change = WithoutNan((PressureGravity(i, sag) + stretch) * load * AddScale);

    joint.SetLocalScale(OldScale[i] + change);
    // The child takes the opposite change, to offset the squash it inherits from its parent.
    if (hsjn == i && has_child) JointObj[i + 1]->SetLocalScale(OldScale[i + 1] - change);
}

Vec3 Chain::PressureSquash(int i) const {
    if (!PressureOn || IsZero(MASVs)) return {};
    const Vec3 pressure = glm::abs(JointObj[i]->DirectionToLocal(MASVs));
    const float strongest = std::max({pressure.x, pressure.y, pressure.z});
    Vec3 squash = pressure;
    for (int axis = 0; axis < 3; ++axis) {
        if (pressure[axis] != strongest) continue;
        const float pressed = squash[axis];
        squash += pressed * kBulge * AddPressure;
        // The strongest axis shrinks and the others bulge. Pressure (0, 2, 0) with AddPressure 1
        // becomes (0.1, -2, 0.1).
        squash[axis] = -pressed * AddPressure;
    }
    return squash * MASfs;
}

Vec3 Chain::PressureGravity(int i, const Vec3& sag) const {
    if (!PressureOn || AddPressureGravity == 0) return {};
    const float rise = HasJoint(i + 1) ? 2 * Normalized(JointPosition(i + 1) - JointPosition(i)).y : 0;
    const Vec3 level = JointObj[i]->DirectionToLocal({1, 0, 1});
    // With a positive AddPressureGravity no axis comes out above zero.
    return -AddPressureGravity * glm::abs(sag + glm::abs(rise * sag * level));
}

}  // namespace swing
