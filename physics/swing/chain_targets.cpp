/*
 * Works out where a chain's joints should go while targets hold some of them. VectorIKSet fills
 * VIKPos, one position per joint with zero meaning none, and asks HoldPosition about each held
 * joint. For a target that checks its range, that call also records in IKRF whether the joint is
 * near enough. EngageTargetSpring turns changes in those flags into a fresh start or a recoil.
 */
#include <algorithm>

#include "physics/swing/chain.h"

namespace swing {

bool Chain::IsHeld(int joint) const {
    return FixedTargetOn && FixedTarget && std::ranges::count(OrEmpty(FixedJointNo), joint) > 0;
}

void Chain::EngageTargetSpring() {
    for (const bool in_range : IKRF) {
        if (in_range == IKSstart) continue;
        IKSstart = in_range;
        if (in_range) {
            moveIKonPos = IKAveragePosSet(true);
            STIKPos = SVIKPos = {};
        } else {
            // Torn from its target, the chain recoils.
            const Vec3 pull = moveIKonPos - IKAveragePosSet(false);
            // Half the pull, plus a kick of a quarter of IKRange along it: a pull 2 long with a
            // range of 4 gives 1 + 1 = 2.
            STIKPos = pull * 0.5f + Normalized(pull) * IKRange * 0.25f;
        }
    }
}

Vec3 Chain::IKAveragePosSet(bool wlf) const {
    const std::vector<int>& held = OrEmpty(FixedJointNo);
    if (held.empty()) return {};
    Vec3 sum;
    for (const int joint : held) {
        if (!HasJoint(joint) || !HasJoint(joint - 1)) continue;
        sum +=
            wlf ? JointObj[joint - 1]->PointToWorld(JointObj[joint]->local_position()) : JointPosition(joint);
    }
    return sum * (1.0f / static_cast<float>(held.size()));
}

void Chain::VectorIKSet() {
    if (VIKPos.empty() || !IKRangeOn || OrEmpty(FixedJointNo).empty() || fixJointNoList.empty()) return;
    const int outermost = fixJointNoList.back();
    // Each pass redoes the free joints, so target 0 has the last word on them. A joint held by
    // another target keeps the value it already has and leads the joints before it.
    for (int k = static_cast<int>(FixedTarget->size()) - 1; k >= 0; --k) {
        // Backwards from the tip: each joint follows the next at its segment's length.
        for (int j = joint_count() - 1; j >= 0; --j) {
            if (j < 1 || j > outermost || !HasJoint(j)) {
                VIKPos[j] = {};
                continue;
            }
            const bool led = j + 1 < joint_count() && !IsZero(VIKPos[j + 1]);
            const Vec3 following =
                led ? Toward(VIKPos[j + 1], JointPosition(j), joints_[j].TargeLength) : Vec3();
            if (Reaches(*FixedJointNo, k) && (*FixedJointNo)[k] == j) {
                VIKPos[j] = HoldPosition(k, j).value_or(following);
            } else if (!std::ranges::binary_search(fixJointNoList, j)) {
                VIKPos[j] = following;
            }
        }
    }
}

std::optional<Vec3> Chain::HoldPosition(int target, int joint) {
    const Ref<Object>& holder = (*FixedTarget)[target];
    if (!holder) return std::nullopt;
    if (!Reaches(*IKRangeOn, target) || !(*IKRangeOn)[target]) return holder->position();

    const float distance = glm::distance(holder->position(), JointPosition(joint));
    const bool in_range = distance < IKRange;
    if (Reaches(IKRF, target)) {
        IKtgl[target] = distance;
        IKRF[target] = in_range;
    }
    if (!in_range) return std::nullopt;
    // With IKRangeDecline the hold weakens with distance: 0.5 away in a range of 2 gives 0.25, a
    // quarter of the way from the target to the joint. IKRange is above zero here, since a
    // distance was found to be below it.
    return engine::Lerp(holder->position(), JointPosition(joint), IKRangeDecline ? distance / IKRange : 0);
}

}  // namespace swing
