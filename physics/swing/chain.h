#pragma once

#include <limits>
#include <optional>

#include "physics/swing/chain_settings.h"

namespace swing {

/// A chain of bones that swings. Late in each frame it walks from the root to the tip; for each joint it sums
/// the forces into a target for the next joint, keeps that segment out of the colliders, and turns the joint
/// to aim there. Segment i runs from joint i to joint i + 1.
class Chain : public engine::Component, public ChainSettings {
public:
    /// Per segment, where it touches a collider (zero: nowhere). Once anyone has read this or HitSCC, the
    /// chain leaves clearing them to that reader.
    std::vector<Vec3>& HitPosition() {
        EOperation = true;
        return HItFD;
    }
    /// The collider last hit by a segment that ends at a held joint.
    Ref<SmoothColliderClass>& HitSCC() {
        EOperation = true;
        return HitGObject;
    }
    /// Per fixed target, whether its joint is within range.
    const std::vector<bool>& RangeHitIK() const { return IKRF; }

    /// Carries out the one-shot switches and brings the settings into range. Call it after changing them.
    void SJDataReset();
    void ChildAutoSet();
    void CollRadiusSet();
    void GroupSJSet();

    int joint_count() const { return static_cast<int>(JointObj.size()); }
    bool HasJoint(int i) const { return Reaches(JointObj, i) && JointObj[i]; }
    Vec3 JointPosition(int i) const { return JointObj[i]->position(); }
    bool HasRadius(int i) const { return Reaches(OrEmpty(CollisionRadius), i); }

    void Load(const Data& data) override { LoadSettings(data, object()); }
    void Validate() override;
    void Remap(const CloneMap& map) override { RemapSettings(map); }

protected:
    Chain() = default;

    /// Joints from this index on are left to the animation.
    virtual float joint_cap() const { return std::numeric_limits<float>::infinity(); }
    /// No target lies below this height.
    virtual std::optional<float> floor_height() const { return std::nullopt; }

private:
    struct JointState {
        Quat OldAng;  ///< The rest pose, local.
        Vec3 OldPos;
        float TargeLength = 0;  ///< The distance to the next joint.
        Vec3 COPos;             ///< The position at the end of the last frame.
        Vec3 IneVPos;           ///< Inertia.
    };

    struct Sphere {
        Vec3 center;
        float radius;
    };

    struct SegmentHit {
        float depth = 0;  ///< 0 is a miss.
        float distance_along = 0;
        float tube_radius = 0;
        Vec3 contact;  ///< From the sphere's centre.
        Vec3 push;
    };

    void OnCreate() override { Init(); }
    void OnUpdate() override;
    void OnLateUpdate() override;

    // chain_setup.cpp
    void Init();
    void InitFixedTargets();
    void FitListLengths();
    void FindNeighbours();
    void ColliderAutoSet();
    void GatherColliders();
    void RemoveDuplicateColliders();

    // chain_forces.cpp: each step adds to `pos`, the displacement proposed for joint i + 1.
    void EDataSet(int i);
    Vec3 WindSet(int i, Vec3 pos);
    Vec3 CentrifugalSet(int i, const Vec3& pos) const;
    float Centrifugal(int i, const Vec3& td, const Vec3& md) const;
    Vec3 SpringSet(int i, const Vec3& pos);
    Vec3 springVecSet(const Vec3& opv, const Vec3& tpv, Vec3& vad) const;
    Vec3 StepTargetSpring(int i);
    Vec3 GravitySet(int i, const Vec3& pos);
    bool IsWindy() const { return WindOn && !IsZero(Wind); }

    // chain_targets.cpp
    bool HasFixedTargets() const { return FixedTargetOn && !OrEmpty(FixedTarget).empty(); }
    bool IsHeld(int joint) const;
    void EngageTargetSpring();
    Vec3 IKAveragePosSet(bool wlf) const;
    void VectorIKSet();
    /// Where a target holds its joint, or none while that is out of range.
    std::optional<Vec3> HoldPosition(int target, int joint);

    // chain_grouping.cpp
    const Chain* Neighbour(int slot) const;
    Vec3 GroupSet(int i, const Vec3& pos, bool initf);
    Vec3 PullToNeighbour(int joint, bool initf);
    Vec3 PullBetweenNeighbours(int joint, bool initf);
    Vec3 GroupCollisionset(int i, const Vec3& target, const Sphere& sphere, const Vec3& contact) const;
    Vec3 GroupCollisionDataSet(const Chain& neighbour, int i, const Vec3& target, const Sphere& sphere,
                               const Vec3& contact) const;

    // chain_collision.cpp
    void LineEvasiveAction(int i, const Vec3& ddv);
    Vec3 AvoidColliders(int i, Vec3 target);
    SegmentHit LinePosHItTestSet(int i, const Vec3& target, const Sphere& sphere);
    static float CollisionRadiusSet(float cro, float crt, float ratio);
    void TrackImpact(int i, SmoothColliderClass& collider, const SegmentHit& hit);
    void BeginImpact(int i, SmoothColliderClass& collider, const Vec3& from_center, float reach,
                     float tube_radius);
    void EndLostImpact(int i);
    /// Releases the collider, when there is one, and the pressure on the joint that held the impact.
    void EndImpact(SmoothColliderClass* collider);

    // chain_squash.cpp
    void MoveAndScaleSet(int i);
    Vec3 GravitySag(int i) const;
    Vec3 PressureSquash(int i) const;
    Vec3 PressureGravity(int i, const Vec3& sag) const;
    void ScaleJoint(int i, const Vec3& sag);

    // chain_turn.cpp
    void RotMoveSet(int i, Vec3 pos);
    Quat RootDiminution(const Vec3& qdata, int i) const;
    void TwistRestoreSet(int i);

    std::vector<JointState> joints_;
    int Oroot = 1;          ///< The first joint that may turn.
    float addfd = 1;        ///< One joint's share of the chain.
    float collAverage = 0;  ///< The mean of CollisionRadius.
    float fpsTime = 1;      ///< The frame's length in fixed steps.
    float load = 1;         ///< Its inverse, at most 1.

    // These three lists exist only if their feature was set up when the chain was.
    std::vector<Vec3> OldScale;  ///< The rest scales.
    std::vector<Vec3> EOffP;     ///< How each joint sat among its neighbours at rest.
    std::vector<Vec3> VIKPos;    ///< Where the fixed targets want each joint.

    Vec3 rand{1};  ///< The gust factor per axis.
    Vec3 rana;     ///< The wind's phase per axis.

    // Three springs, each an offset (ST...) and a velocity (SV...): root movement, fixed targets, hits.
    Vec3 STPos, SVPos;
    Vec3 STIKPos, SVIKPos;
    Vec3 STHPos, SVHPos;
    Vec3 sptOldPos;  ///< Where the root was last seen.
    Vec3 moveData;   ///< How far it has moved since.
    Vec3 SVData;     ///< The root spring's output.
    Vec3 HSVData;    ///< The rebound after a hit.

    std::vector<int> fixJointNoList;  ///< FixedJointNo, sorted.
    std::vector<float> IKtgl;         ///< Per target, the distance to its joint.
    std::vector<bool> IKRF;
    bool IKSstart = false;  ///< The fixed-target spring is engaged...
    Vec3 moveIKonPos;       ///< ...since the held joints were here, on average.

    std::vector<Vec3> HItFD;
    Ref<SmoothColliderClass> HitGObject;
    bool EOperation = false;
    int hsjn = -1;                     ///< The joint that holds the current impact.
    Ref<SmoothColliderClass> impact_;  ///< What it hit.
    Vec3 MASVs;                        ///< The direction of the pressure on it.
    float MASfs = 0;                   ///< The amount.
};

/// The chain that the game uses: it has a floor and a joint cap.
class SmoothJoint final : public Chain {
public:
    static constexpr std::string_view kTypeName = "SmoothJoint";

    /// The chain is kept a little above this object: the character that wears it.
    Ref<Object> m_height_root;
    float m_lenght = 100;

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

private:
    float joint_cap() const override { return m_lenght; }
    std::optional<float> floor_height() const override;
};

/// A chain with neither, which no other component looks for.
class SmoothJoint_j final : public Chain {
public:
    static constexpr std::string_view kTypeName = "SmoothJoint_j";
};

/// Markers with no behaviour.
struct SmoothJointEditer final : engine::Component {
    static constexpr std::string_view kTypeName = "SmoothJointEditer";
};
struct SmoothJointEditer_j final : engine::Component {
    static constexpr std::string_view kTypeName = "SmoothJointEditer_j";
};

}  // namespace swing
