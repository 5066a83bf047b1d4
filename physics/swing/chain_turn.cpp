/*
 * Turns single joints relative to OldAng, their rest rotation. RotMoveSet swings a joint so that
 * the next one heads for a point, RootDiminution answers a weakened turn without applying it, and
 * TwistRestoreSet eases a joint back to rest. RotMoveSet reads VIKPos, so the held positions must
 * be worked out before it runs.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "physics/swing/chain.h"

namespace swing {
namespace {

Quat RotateTowards(const Quat& from, const Quat& to, float most_degrees) {
    constexpr float kAligned = 0.999999f;
    const float cosine = std::abs(glm::dot(from, to));
    if (cosine > kAligned) return to;
    // The acos gives half the angle, hence the doubling: 90 degrees apart with 9 allowed is a
    // fraction of 0.1. Nearly equal rotations have returned already, as their angle would bring
    // the divisor close to zero.
    return engine::Slerp(from, to, most_degrees / (std::acos(cosine) * 2 * engine::kRadToDeg));
}

}  // namespace

void Chain::RotMoveSet(int i, Vec3 pos) {
    if (i < Oroot || i + 1 >= joint_count()) return;
    if (const std::optional<float> floor = floor_height()) pos.y = std::max(pos.y, *floor);

    Object& joint = *JointObj[i];
    const Vec3 origin = joint.position();
    if (FixedTargetOn && Reaches(VIKPos, i + 1) && !IsZero(VIKPos[i + 1])) {
        pos = origin + Normalized((VIKPos[i + 1] - origin) + (pos - origin));
    }
    const Quat& rest = joints_[i].OldAng;
    const Quat swung = joint.local_rotation() * Euler(PosRotSet(origin, pos, JointPosition(i + 1), joint));
    // The nearer the root, the more a joint keeps of its rest rotation.
    const Quat stiff = Nlerp(rest, swung, addfd * static_cast<float>(i + 1));
    // AddRectify runs from the free swing at 0 to the stiff one at 1. With addfd at 0.2, the stiff
    // one takes 0.2 of the swing at joint 0 and 0.8 at joint 3.
    joint.SetLocalRotation(fixingSet(Nlerp(swung, stiff, AddRectify), rest));
}

Quat Chain::RootDiminution(const Vec3& qdata, int i) const {
    const Quat& rest = joints_[i].OldAng;
    return Nlerp(rest, fixingSet(JointObj[i]->local_rotation() * Euler(qdata), rest), AddEffect);
}

void Chain::TwistRestoreSet(int i) {
    Object& joint = *JointObj[i];
    const Vec3 now = joint.local_euler_angles();
    const Vec3 restored = EulerAngles(
        RotateTowards(joint.local_rotation(), joints_[i].OldAng, TwistRestoreSpeed * engine::Time::delta()));
    joint.SetLocalEulerAngles({TwistRestoreX ? restored.x : now.x, TwistRestoreY ? restored.y : now.y,
                               TwistRestoreZ ? restored.z : now.z});
}

}  // namespace swing
