#pragma once

#include "physics/swing/collider_record.h"
#include "physics/swing/settings_support.h"

namespace swing {

class SmoothJoint;

/// What a template says about a chain. Lengths are world units, and speeds are per fixed step.
/// The "...AutoSetOn" and RadiusAllOn switches are one-shot requests to the next Chain::SJDataReset.
struct ChainSettings : AngleLimits {
    // The joints.
    bool ChildAutoSetOn = false;  ///< Fills JointObj from RootObj.
    Ref<Object> RootObj;
    Objects JointObj;      ///< Root first.
    Ref<Object> Centroid;  ///< The centre of the centrifugal force.

    // Collision.
    bool ColliderAutoSetOn = false;  ///< Fills CollList from the sets under ColliderRootObj.
    OptionalList<Ref<Object>> ColliderRootObj;
    bool JointCollisionOn = true;
    bool RadiusAllOn = false;  ///< Fills CollisionRadius with CollisionRadiusAll.
    float CollisionRadiusAll = 0.005f;
    OptionalList<float> CollisionRadius;
    float SpeedCRange = 0.05f;  ///< A joint that moves further in a frame is fast...
    float AddRadius = 1;        ///< ...and feels colliders up to this many times their size.

    // Neighbour chains.
    /// Fills NexToSJData with the chains on SearchSJO that start at NexToSJ_0 and NexToSJ_1.
    bool GroupAutoSetOn = false;
    OptionalList<Ref<Object>> SearchSJO;
    Ref<Object> NexToSJ_0;
    Ref<Object> NexToSJ_1;
    std::vector<Ref<SmoothJoint>> NexToSJData{2};
    bool GroupOn = false;
    bool GCollisionOn = false;
    float AddGroup = 0.4f;
    float OffsetGroup = 1;

    // Fixed targets: target k holds joint FixedJointNo[k], within IKRange only if IKRangeOn[k].
    bool FixedTargetOn = false;
    OptionalList<Ref<Object>> FixedTarget;
    OptionalList<int> FixedJointNo;
    OptionalList<bool> IKRangeOn;
    float IKRange = 0.1f;
    float AddIKSpring = 0.1f;
    bool IKRangeDecline = true;

    bool FixRoot = true;  ///< The root joint never turns.

    // How freely the bones turn.
    float AddEffect = 1;
    float MovingResistance = 1;
    float AddRectify = 0;
    float CollisionFriction = 0;
    bool TwistRestoreX = false;
    bool TwistRestoreY = false;
    bool TwistRestoreZ = false;
    float TwistRestoreSpeed = 300;  ///< Degrees a second.

    // Forces.
    bool WindOn = false;
    Vec3 Wind;
    Vec3 RandWind;
    Vec3 WindPendulum{0.1f};  ///< The strength of each gust's backward half.
    float WindSpeed = 0;
    bool GravityOn = true;
    float Gravity = -0.01635f;
    bool InertiaOn = true;
    float AddInertia = 1;
    float InertiaSpeed = 0.1f;
    float InertiaFriction = 0.91f;
    bool CentrifugalForceOn = true;
    float CentrifugalForce = 1;
    bool SpringOn = false;
    Vec3 AddSpring;
    float SpringHardness = 0.1f;
    float SpringFriction = 0.95f;

    // Squash and stretch.
    bool MoveAndScaleOn = false;
    Vec3 AddMove;
    Vec3 AddScale;
    bool PressureOn = false;
    float AddPressure = 0;
    float AddPressureGravity = 1;
    float AddImpact = 0;

    /// What ColliderAutoSetOn gathered: the collider records this chain keeps out of.
    OptionalList<Ref<SmoothColliderClass>> CollList;

    void LoadSettings(const Data& data, const Object& origin);
    void RemapSettings(const CloneMap& map);
    void EnforceRanges();
};

}  // namespace swing
