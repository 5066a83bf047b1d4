#pragma once

#include "physics/swing/chain.h"

namespace swing {

/// Makes chains cling to what they touch: a fixed target jumps to the point where the segment before its
/// joint hit a collider, and goes home once that collider has moved well away.
class ChainCatch : public engine::Component {
public:
    bool SJAutoSetOn = false;  ///< One-shot: registers the chains on SmoothJointObj at the next Validate.
    OptionalList<Ref<Object>> SmoothJointObj;
    bool SmoothCatchOn = true;
    bool AvoidanceOn = true;  ///< The caught point is pushed out of the sphere.
    bool RangeOutOn = false;  ///< Catches are renewed every frame, and end when the joint leaves its range.
    bool WorldPos = false;    ///< Otherwise a caught target rides on the collider's bone.
    float Friction = 0.99f;   ///< How much of the last caught point a renewed catch keeps.
    bool AddRandom = false;   ///< The caught point is a random one on the sphere.
    Vec3 AddRand{1};
    std::vector<Ref<SmoothJoint>> SJList;

    /// Per registered chain and target: it has caught something, and will not again until this is cleared.
    std::vector<std::vector<bool>>& CatchSet() { return Catch; }
    void CatchAllClear();

    void Load(const Data& data) override;
    void Validate() override;
    void Remap(const CloneMap& map) override { RemapAll(map, SmoothJointObj, SJList); }

protected:
    ChainCatch() = default;

private:
    struct Target {
        Vec3 basePos;
        Vec3 baseScale;
        Quat baseRot;
        Vec3 oldPos;        ///< The last caught point.
        bool rndF = false;  ///< Its random point has been chosen.
        bool hitF = false;  ///< Caught and not yet released.
    };

    void OnCreate() override { BasePosSet(); }
    void OnUpdate() override;

    void Init();
    void BasePosSet();
    void confirmation(SmoothJoint& chain, int c, int k);
    void Grab(SmoothJoint& chain, int k, Target& state) const;
    Vec3 CaughtPoint(SmoothJoint& chain, int joint, Target& state) const;
    bool ShouldRelease(SmoothJoint& chain, int joint, const Target& state, bool in_range) const;
    void BaseReturnSet(Object& target, Target& state) const;

    std::vector<std::vector<bool>> Catch;
    std::vector<std::vector<Target>> targets_;
};

class SmoothJointCatch final : public ChainCatch {
public:
    static constexpr std::string_view kTypeName = "SmoothJointCatch";
};

/// The same under another name, which push controllers do not accept.
class SmoothJointCatch_j final : public ChainCatch {
public:
    static constexpr std::string_view kTypeName = "SmoothJointCatch_j";
};

}  // namespace swing
