#include <algorithm>
#include <cmath>

#include "physics/swing/chain.h"

namespace swing {
namespace {

/// A segment's tube is felt slightly before it touches.
constexpr float kSkin = 1.1f;
// How much of a tube's radius an impact and a steady pressure may sink in.
constexpr float kDeepestImpact = 0.5f;
constexpr float kDeepestPressure = 0.8f;
constexpr float kGrazingImpactLoss = 0.2f;

}  // namespace

void Chain::LineEvasiveAction(int i, const Vec3& ddv) {
    Vec3 target;
    if (i + 1 < joint_count()) {
        Object& joint = *JointObj[i];
        target = Toward(joint.position(), JointPosition(i + 1) + ddv, joints_[i].TargeLength);
        if (AddEffect < 1) {
            joint.SetLocalRotation(
                RootDiminution(PosRotSet(joint.position(), target, JointPosition(i + 1), joint), i));
            target = joint.position() + joint.DirectionToWorld(joints_[i + 1].OldPos);
        }
    }
    if (JointCollisionOn || GCollisionOn) target = AvoidColliders(i, target);
    MoveAndScaleSet(i);
    RotMoveSet(i, target);
}

Vec3 Chain::AvoidColliders(int i, Vec3 target) {
    const bool has_segment = i + 1 < joint_count() && HasRadius(i + 1);
    bool any_hit = false;
    for (const Ref<SmoothColliderClass>& collider : OrEmpty(CollList)) {
        if (!collider || !collider->ThisTransform) continue;
        const Sphere sphere{collider->ThisTransform->position(), collider->ThisRadius};
        SegmentHit hit;
        if (has_segment && JointCollisionOn) {
            hit = LinePosHItTestSet(i, target, sphere);
            target += hit.push;
            collider->ThisCNormal = hit.contact;
        }
        if (has_segment && GCollisionOn) {
            const Vec3 push = GroupCollisionset(i, target, sphere, hit.contact);
            if (!IsZero(push)) target += push;
        }
        if (hit.depth != 0) {
            any_hit = true;
            if (!IsZero(hit.push)) collider->ThisHitVec = hit.push;
            if (IsHeld(i + 1)) HitGObject = collider;
        }
        if (PressureOn) TrackImpact(i, *collider, hit);
    }
    if (PressureOn) EndLostImpact(i);
    if (!EOperation && !any_hit && Reaches(HItFD, i)) {
        HItFD[i] = {};
        HitGObject = nullptr;
    }
    return target;
}

Chain::SegmentHit Chain::LinePosHItTestSet(int i, const Vec3& target, const Sphere& sphere) {
    const Vec3 joint = JointPosition(i);
    const float length = joints_[i].TargeLength;
    const float start_radius = (*CollisionRadius)[i];
    const float end_radius = (*CollisionRadius)[i + 1];
    const Vec3 direction = Normalized(target - joint);
    const float to_center = glm::distance(sphere.center, joint);
    const float cosine = glm::dot(direction, Normalized(sphere.center - joint));
    // A centre right on the joint picks no place along a tapering tube.
    if (to_center == 0 && start_radius != end_radius) return {};
    const float tube_radius = CollisionRadiusSet(start_radius, end_radius, cosine);

    const bool ahead = cosine > 0 && length > to_center - sphere.radius;
    const float touching = tube_radius + sphere.radius;
    if (!ahead && SquaredLength(target - sphere.center) > touching * touching) return {};

    // The sine of the cosine is not the true projection, but every chain is tuned to it.
    const Vec3 nearest =
        joint + direction * Clamp(to_center * std::sin(cosine), kSkin * start_radius, length);
    const Vec3 contact = nearest - sphere.center;
    const bool fast = AddRadius != 1 && SquaredLength(joint - joints_[i].COPos) > SpeedCRange * SpeedCRange;
    const float growth = fast ? 1 + (AddRadius - 1) * addfd * static_cast<float>(i) : 1;
    const float reach = fast ? tube_radius + sphere.radius * growth : kSkin * tube_radius + sphere.radius;
    if (reach < glm::length(contact)) return {};

    const float depth = (reach - glm::length(contact)) * growth;
    if (Reaches(HItFD, i)) HItFD[i] = Toward(nearest, sphere.center, tube_radius);
    const Vec3 escape = Toward(joint, JointPosition(i + 1) + contact, length);
    return {depth, glm::distance(joint, nearest), tube_radius, contact,
            Normalized(escape - sphere.center) * depth};
}

float Chain::CollisionRadiusSet(float cro, float crt, float ratio) {
    return Clamp(engine::Lerp(cro, crt, ratio), std::min(cro, crt), std::max(cro, crt));
}

void Chain::TrackImpact(int i, SmoothColliderClass& collider, const SegmentHit& hit) {
    if (hit.depth != 0) {
        const Vec3 point = Toward(JointPosition(i), JointPosition(i + 1), hit.distance_along);
        const Vec3 from_center = point - collider.ThisTransform->position();
        const float reach = hit.tube_radius + collider.ThisRadius;
        if (IsZero(collider.ThisHitNormal) && collider.ThisHitNumber < 0 && hsjn != i) {
            BeginImpact(i, collider, from_center, reach, hit.tube_radius);
        }
        if (hsjn == i && AddImpact != 0 && !IsZero(collider.ThisHitNormal)) {
            const bool rebounding = glm::dot(Normalized(STHPos), Normalized(collider.ThisHitNormal)) < 0;
            HSVData = rebounding ? STHPos : Vec3();
        }
        if (hsjn == i && AddPressure != 0 && collider.ThisHitNumber == i) {
            MASfs = Clamp(reach - glm::length(from_center), 0.0f, kDeepestPressure * hit.tube_radius) *
                    AddPressure;
            MASVs = Normalized(collider.ThisHitNormal);
        }
    } else if (collider.ThisHitNumber == i) {
        EndImpact(&collider);
    }
    // After the collider has left, the rebound follows the hit spring as that dies away.
    if (AddImpact != 0 && hsjn != i && IsZero(collider.ThisHitNormal) && !IsZero(HSVData)) HSVData = STHPos;
}

void Chain::BeginImpact(int i, SmoothColliderClass& collider, const Vec3& from_center, float reach,
                        float tube_radius) {
    collider.ThisHitNumber = hsjn = i;
    impact_ = collider;
    const float distance = glm::length(from_center);
    const float depth = Clamp(reach - distance, 0.0f, kDeepestImpact * tube_radius);
    float share = distance == 0 || reach == 0 ? 1 : distance / reach;
    if (share > 1) share = 1 - kGrazingImpactLoss * AddImpact;
    collider.ThisHitNormal = Normalized(from_center) * (depth * share);
    if (AddImpact == 0) return;
    const bool still_ringing = SquaredLength(SVHPos) > depth * depth;
    STHPos = still_ringing ? Vec3() : collider.ThisHitNormal;
    SVHPos = {};
}

// A collider taken away in mid-impact is never seen to leave, so its impact ends here.
void Chain::EndLostImpact(int i) {
    if (hsjn != i || (impact_ && impact_->ThisTransform)) return;
    EndImpact(impact_.get());
}

void Chain::EndImpact(SmoothColliderClass* collider) {
    if (collider) {
        collider->ThisHitNormal = {};
        collider->ThisHitNumber = -1;
    }
    impact_ = nullptr;
    hsjn = -1;
    MASVs = {};
    MASfs = 0;
}

}  // namespace swing
