/*
 * Loads a chain's settings from template data, repoints its references after cloning and keeps its
 * numbers within their ranges. Loading does not check ranges; Chain::SJDataReset calls
 * EnforceRanges once the lists have been built.
 */
#include "physics/swing/chain_settings.h"

#include <fmt/core.h>

#include "physics/swing/chain.h"

namespace swing {

// The keys are the names used in the data, so renaming a field must leave its string alone.
// CollList and NexToSJData are not read here: SJDataReset fills them when ColliderAutoSetOn or
// GroupAutoSetOn asks for it.
void ChainSettings::LoadSettings(const Data& data, const Object& origin) {
    LoadLimits(data);
    const SettingsReader read(data, origin);
    read("ChildAutoSetOn", ChildAutoSetOn);
    read("RootObj", RootObj);
    read("JointObj", JointObj);
    read("Centroid", Centroid);
    read("FixRoot", FixRoot);

    read("ColliderAutoSetOn", ColliderAutoSetOn);
    read("ColliderRootObj", ColliderRootObj);
    read("JointCollisionOn", JointCollisionOn);
    read("RadiusAllOn", RadiusAllOn);
    read("CollisionRadiusAll", CollisionRadiusAll);
    // Replaced by CollisionRadiusAll when RadiusAllOn or ChildAutoSetOn is set; otherwise resized
    // to the joint count.
    read("CollisionRadius", CollisionRadius);
    read("SpeedCRange", SpeedCRange);
    read("AddRadius", AddRadius);

    read("GroupAutoSetOn", GroupAutoSetOn);
    read("SearchSJO", SearchSJO);
    read("NexToSJ_0", NexToSJ_0);
    read("NexToSJ_1", NexToSJ_1);
    read("GroupOn", GroupOn);
    read("GCollisionOn", GCollisionOn);
    read("AddGroup", AddGroup);
    read("OffsetGroup", OffsetGroup);

    read("FixedTargetOn", FixedTargetOn);
    // This list and the next two are matched by index. FitListLengths later cuts or pads the other
    // two to the length of this one.
    read("FixedTarget", FixedTarget);
    read("FixedJointNo", FixedJointNo);
    read("IKRangeOn", IKRangeOn);
    read("IKRange", IKRange);
    read("AddIKSpring", AddIKSpring);
    read("IKRangeDecline", IKRangeDecline);

    read("AddEffect", AddEffect);
    read("MovingResistance", MovingResistance);
    read("AddRectify", AddRectify);
    read("CollisionFriction", CollisionFriction);
    read("TwistRestoreX", TwistRestoreX);
    read("TwistRestoreY", TwistRestoreY);
    read("TwistRestoreZ", TwistRestoreZ);
    read("TwistRestoreSpeed", TwistRestoreSpeed);

    read("WindOn", WindOn);
    read("Wind", Wind);
    read("RandWind", RandWind);
    read("WindPendulum", WindPendulum);
    read("WindSpeed", WindSpeed);
    read("GravityOn", GravityOn);
    read("Gravity", Gravity);
    read("InertiaOn", InertiaOn);
    read("AddInertia", AddInertia);
    read("InertiaSpeed", InertiaSpeed);
    read("InertiaFriction", InertiaFriction);
    read("CentrifugalForceOn", CentrifugalForceOn);
    read("CentrifugalForce", CentrifugalForce);
    read("SpringOn", SpringOn);
    read("AddSpring", AddSpring);
    read("SpringHardness", SpringHardness);
    read("SpringFriction", SpringFriction);

    read("MoveAndScaleOn", MoveAndScaleOn);
    read("AddMove", AddMove);
    read("AddScale", AddScale);
    read("PressureOn", PressureOn);
    read("AddPressure", AddPressure);
    read("AddPressureGravity", AddPressureGravity);
    read("AddImpact", AddImpact);
}

// A reference left out here would keep pointing at the source's objects after cloning, so a new
// reference setting needs a place in this list. The gathered lists are included because their
// switches have been cleared by then.
void ChainSettings::RemapSettings(const CloneMap& map) {
    RemapAll(map, RootObj, JointObj, Centroid, ColliderRootObj, CollList, SearchSJO, NexToSJ_0, NexToSJ_1,
             NexToSJData, FixedTarget);
}

// The friction factors multiply a velocity at each step, so a value above 1 would make it grow:
// 1.1 gives about 2.6 times after ten steps. A CollisionFriction of 1.5 would turn the motion
// round, as 1 - 1.5 = -0.5.
void ChainSettings::EnforceRanges() {
    EnforceRange(CollisionFriction, 0, 1, "Collision Friction Range: 0 ~ 1");
    EnforceRange(InertiaSpeed, 0, 1, "Inertia Speed Range: 0 ~ 1");
    EnforceRange(InertiaFriction, 0, 1, "Inertia Friction Range: 0 ~ 1");
    EnforceRange(SpringHardness, 0, 1, "SpringHardness Range: 0 ~ 1");
    EnforceRange(SpringFriction, 0, 1, "SpringFriction Range: 0 ~ 1");
    EnforceRange(MovingResistance, 0, 1, "MovingResistance Range: 0 ~ 1");
    EnforceRange(AddEffect, 0, 1, "AddEffect Range: 0 ~ 1");
    EnforceRange(AddRectify, 0, 1, "AddRectify Range: 0 ~ 1");
    for (int axis = 0; axis < 3; ++axis) {
        EnforceRange(MaxRange[axis], 0, 180, fmt::format("MaxRange.{} Range: + Plus~ 0 ~ 180", "xyz"[axis]));
    }
    // With the upper limits at zero or more and these at zero or less, the zero angle stays within
    // both.
    for (int axis = 0; axis < 3; ++axis) {
        EnforceRange(MiniRange[axis], -180, 0,
                     fmt::format("MiniRange.{} Range: - Minus~ 0 ~ -180", "xyz"[axis]));
    }
    // Keeps the gust factor in WindSet between 0 and 1.
    for (int axis = 0; axis < 3; ++axis) EnforceRange(RandWind[axis], 0, 1, "RandWind Range: 0 ~ 1");
}

}  // namespace swing
