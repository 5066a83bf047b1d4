/*
 * Keeps a chain in formation with up to two neighbour chains and pushes colliders out of the gaps
 * between them. GroupSet has two phases: with initf set it only records rest offsets in EOffP, and
 * with it clear it turns them into a pull, so the recording must come first. GroupCollisionset
 * treats the line from a joint to the matching joint of each neighbour as a tube and merges the
 * pushes that a sphere causes.
 */
#include <cmath>

#include "physics/swing/chain.h"

namespace swing {
namespace {

// Zero stands for a missing chain or joint, and the callers test for it with IsZero.
Vec3 PositionOrZero(const Chain* chain, int joint) {
    return chain && chain->HasJoint(joint) ? chain->JointPosition(joint) : Vec3();
}

Vec3 Midpoint(const Vec3& a, const Vec3& b) { return a + (b - a) * 0.5f; }

}  // namespace

const Chain* Chain::Neighbour(int slot) const {
    return Reaches(NexToSJData, slot) ? NexToSJData[slot].get() : nullptr;
}

// Works on the child of joint i, so the root is never pulled and the last joint returns pos as it
// came.
Vec3 Chain::GroupSet(int i, const Vec3& pos, bool initf) {
    const int joint = i + 1;
    if (!GroupOn || !Reaches(EOffP, joint)) return pos;
    const Vec3 pull =
        Neighbour(0) && Neighbour(1) ? PullBetweenNeighbours(joint, initf) : PullToNeighbour(joint, initf);
    return pos + AddGroup * (pull * addfd * static_cast<float>(joint));
}

Vec3 Chain::PullToNeighbour(int joint, bool initf) {
    const Vec3 other = PositionOrZero(Neighbour(0), joint);
    if (IsZero(other)) return {};
    // Each of the two chains makes up half of the change in their distance.
    const Vec3 gap = other - JointPosition(joint);
    // EOffP.x holds minus half the rest distance, so the sum is half the change. At rest distance
    // 1 and a gap of 1.4 it gives 0.7 - 0.5 = 0.2 towards the neighbour; a shorter gap pushes
    // away.
    if (!initf) return gap * 0.5f + Normalized(gap) * EOffP[joint].x;
    EOffP[joint] = {-0.5f * glm::length(gap), 0, 0};
    return {};
}

Vec3 Chain::PullBetweenNeighbours(int joint, bool initf) {
    if (joint >= Neighbour(0)->joint_count() || joint >= Neighbour(1)->joint_count()) return {};
    const Vec3 own = JointPosition(joint);
    const Vec3 first = PositionOrZero(Neighbour(0), joint);
    const Vec3 second = PositionOrZero(Neighbour(1), joint);
    const Vec3 center = Midpoint(Midpoint(own, first), Midpoint(own, second));
    if (initf) {
        if (SearchSJO && (NexToSJ_0 || NexToSJ_1)) EOffP[joint] = Normalized(own - center);
        return {};
    }
    if (IsZero(first) || IsZero(second)) return {};
    // Only the direction from the centre is remembered, while the distance is today's. The joint
    // therefore swings back to its rest side of the centre. With no direction recorded, EOffP is
    // zero and the pull leads to the centre itself.
    return center + glm::distance(own, center) * (EOffP[joint] * OffsetGroup) - own;
}

Vec3 Chain::GroupCollisionset(int i, const Vec3& target, const Sphere& sphere, const Vec3& contact) const {
    const auto push_from = [&](const Chain* neighbour) {
        const bool complete =
            neighbour && neighbour->HasJoint(i) && neighbour->HasJoint(i + 1) && neighbour->HasRadius(i + 1);
        return complete ? GroupCollisionDataSet(*neighbour, i, target, sphere, contact) : Vec3();
    };
    const Vec3 first = push_from(Neighbour(0));
    const Vec3 second = push_from(Neighbour(1));
    // A zero push means no contact on that side, so the average is taken only when both sides
    // touch.
    if (IsZero(first)) return second;
    return IsZero(second) ? first : second * 0.5f + first * 0.5f;
}

Vec3 Chain::GroupCollisionDataSet(const Chain& neighbour, int i, const Vec3& target, const Sphere& sphere,
                                  const Vec3& contact) const {
    if (i < 1) return {};
    const Vec3 across = neighbour.JointPosition(i + 1) - target;
    const float width_squared = SquaredLength(across);
    const float to_center = glm::distance(sphere.center, target);
    const float cosine = glm::dot(Normalized(across), Normalized(sphere.center - target));
    // The sine of the cosine, as in the segment test.
    const float along = to_center * std::sin(cosine);
    const float to_surface = to_center - sphere.radius;
    if (along <= 0 || width_squared < to_surface * to_surface) return {};

    const Vec3 nearest = target + Normalized(across) * along;
    const float tube_radius =
        CollisionRadiusSet((*CollisionRadius)[i + 1], (*neighbour.CollisionRadius)[i + 1], cosine);
    const float depth = tube_radius + sphere.radius - glm::distance(nearest, sphere.center);
    if (depth < 0) return {};

    // The nearer the contact is to the neighbour, the more it is left to the neighbour to give way.
    const float share = width_squared == 0 ? 1 : Clamp01(1 - SquaredLength(nearest - target) / width_squared);
    const Vec3 escape =
        Toward(JointPosition(i), target + (nearest - sphere.center + contact), joints_[i].TargeLength);
    // At a contact halfway to the neighbour the share is 1 - 0.25 = 0.75 of the depth.
    return Normalized(escape - sphere.center) * (depth * share);
}

}  // namespace swing
