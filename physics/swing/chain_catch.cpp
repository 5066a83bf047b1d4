#include "physics/swing/chain_catch.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace swing {
namespace {

using engine::Log;

/// A random point lies just under the sphere's surface, so that the chain stays in touch.
constexpr float kRandomPointDepth = 0.96f;
/// In sums of the two radii.
constexpr float kReleaseDistance = 1.5f;

/// `pos1`, moved if need be so that a ball there only touches the ball at `pos0`.
Vec3 HitTest(const Vec3& pos0, const Vec3& pos1, float radius0, float radius1) {
    const float distance = glm::distance(pos0, pos1);
    if (radius0 + radius1 <= distance) return pos1;
    const Vec3 away = Normalized(pos1 - pos0);
    return pos0 + away * radius0 + away * (radius0 + radius1 - distance);
}

/// The collider that the chain last hit, if its sphere is still there.
const SmoothColliderClass* LastHit(SmoothJoint& chain) {
    const SmoothColliderClass* collider = chain.HitSCC().get();
    return collider && collider->ThisTransform ? collider : nullptr;
}

void SetRangeOn(SmoothJoint& chain, int k, bool on) {
    if (Reaches(OrEmpty(chain.IKRangeOn), k)) (*chain.IKRangeOn)[k] = on;
}

}  // namespace

void ChainCatch::CatchAllClear() {
    for (int c = 0; Reaches(Catch, c) && Reaches(SJList, c); ++c) {
        if (SJList[c]) Catch[c].assign(Catch[c].size(), false);
    }
}

void ChainCatch::Load(const Data& data) {
    const SettingsReader read(data, object());
    read("SJAutoSetOn", SJAutoSetOn);
    read("SmoothJointObj", SmoothJointObj);
    read("SmoothCatchOn", SmoothCatchOn);
    read("AvoidanceOn", AvoidanceOn);
    read("RangeOutOn", RangeOutOn);
    read("WorldPos", WorldPos);
    read("Friction", Friction);
    read("AddRandom", AddRandom);
    read("AddRand", AddRand);
}

void ChainCatch::Validate() {
    if (std::exchange(SJAutoSetOn, false)) Init();
}

void ChainCatch::Init() {
    EnforceRange(Friction, 0, 1, "Friction Range: 0 ~ 1");
    if (!SmoothJointObj) return;
    for (const Ref<Object>& holder : *SmoothJointObj) {
        if (!holder) Log::Info("Please set it up: SmoothJointObj");
    }
    SJList.clear();
    for (const Ref<SmoothJoint>& chain : ComponentsOn<SmoothJoint>(*SmoothJointObj)) {
        // An object listed twice still has its chains caught once.
        if (!OrEmpty(chain->FixedTarget).empty() && std::ranges::find(SJList, chain) == SJList.end())
            SJList.push_back(chain);
    }
    Log::Info("It has been registered: {}", SJList.size());
    BasePosSet();
}

void ChainCatch::BasePosSet() {
    // With no chains there is nothing to record, and what was recorded stays.
    if (SJList.empty()) return;
    if (Catch.size() != SJList.size()) Catch.assign(SJList.size(), {});
    if (targets_.size() != SJList.size()) targets_.assign(SJList.size(), {});
    for (std::size_t c = 0; c < SJList.size(); ++c) {
        if (!SJList[c] || !SJList[c]->FixedJointNo || !SJList[c]->FixedTarget) continue;
        targets_[c].clear();
        for (const Ref<Object>& target : *SJList[c]->FixedTarget) {
            targets_[c].push_back(
                target ? Target{target->position(), target->local_scale(), target->rotation()} : Target());
        }
        Catch[c].assign(targets_[c].size(), false);
    }
}

void ChainCatch::OnUpdate() {
    if (!SmoothCatchOn) return;
    for (int c = 0; Reaches(SJList, c) && Reaches(Catch, c) && Reaches(targets_, c); ++c) {
        if (!SJList[c]) continue;
        for (int k = 0; Reaches(OrEmpty(SJList[c]->FixedJointNo), k); ++k) {
            if (Reaches(Catch[c], k) && Reaches(targets_[c], k)) confirmation(*SJList[c], c, k);
        }
    }
}

void ChainCatch::confirmation(SmoothJoint& chain, int c, int k) {
    const int joint = (*chain.FixedJointNo)[k];
    const bool in_range = Reaches(chain.RangeHitIK(), k) && chain.RangeHitIK()[k];
    if (RangeOutOn && !in_range) Catch[c][k] = false;
    if (!Reaches(OrEmpty(chain.FixedTarget), k) || !(*chain.FixedTarget)[k]) return;
    if (!Reaches(chain.HitPosition(), joint - 1)) return;

    Target& state = targets_[c][k];
    if (!IsZero(chain.HitPosition()[joint - 1]) && (RangeOutOn || !Catch[c][k])) {
        Catch[c][k] = true;
        Grab(chain, k, state);
    }
    if (!ShouldRelease(chain, joint, state, in_range)) return;
    SetRangeOn(chain, k, true);
    BaseReturnSet(*(*chain.FixedTarget)[k], state);
    chain.HitSCC() = nullptr;
    chain.HitPosition()[joint - 1] = {};
}

void ChainCatch::Grab(SmoothJoint& chain, int k, Target& state) const {
    state.hitF = true;
    SetRangeOn(chain, k, false);
    Vec3 point = CaughtPoint(chain, (*chain.FixedJointNo)[k], state);
    if (!IsZero(state.oldPos)) point = engine::Lerp(point, state.oldPos, Friction);
    state.oldPos = point;

    Object& target = *(*chain.FixedTarget)[k];
    const Ref<Object> bone = LastHit(chain) ? LastHit(chain)->ThisTransform->parent() : nullptr;
    if (!WorldPos && bone) target.SetParent(bone, engine::Keep::kWorldPose);
    target.SetPosition(point);
}

Vec3 ChainCatch::CaughtPoint(SmoothJoint& chain, int joint, Target& state) const {
    Vec3 point = chain.HitPosition()[joint - 1];
    const SmoothColliderClass* collider = LastHit(chain);
    if (!collider) return point;
    const Vec3 center = collider->ThisTransform->position();
    if (AddRandom && std::exchange(state.rndF, true)) {
        point = state.oldPos;
    } else if (AddRandom) {
        for (int axis = 0; axis < 3; ++axis) point[axis] += engine::Random::Range(0.0f, 1.0f) * AddRand[axis];
        point = Toward(center, point, collider->ThisRadius * kRandomPointDepth);
    }
    // Avoidance starts from the joint itself, so it overrides the random point.
    if (!AvoidanceOn || !chain.HasRadius(joint) || !chain.HasJoint(joint)) return point;
    return HitTest(center, chain.JointPosition(joint), collider->ThisRadius, (*chain.CollisionRadius)[joint]);
}

bool ChainCatch::ShouldRelease(SmoothJoint& chain, int joint, const Target& state, bool in_range) const {
    const SmoothColliderClass* collider = LastHit(chain);
    if (!collider) return true;
    if (!state.hitF || !chain.HasJoint(joint - 1) || !chain.HasRadius(joint - 1)) return false;
    const float distance = glm::distance(collider->ThisTransform->position(), chain.JointPosition(joint - 1));
    const bool far =
        distance > kReleaseDistance * (collider->ThisRadius + (*chain.CollisionRadius)[joint - 1]);
    return far && !(RangeOutOn && in_range);
}

void ChainCatch::BaseReturnSet(Object& target, Target& state) const {
    if (!WorldPos && target.parent()) target.SetParent(nullptr);
    target.SetRotation(state.baseRot);
    target.SetPosition(state.basePos);
    target.SetLocalScale(state.baseScale);
    state.oldPos = {};
    state.rndF = state.hitF = false;
}

}  // namespace swing
