/*
 * Registers two parallel families of component types with the templates, the plain one and the _j
 * one; a new component type must join one of these lists before templates can name it.
 */
#include "physics/swing/components.h"

#include "engine/core/templates.h"
#include "physics/swing/chain_push.h"
#include "physics/swing/collider_set.h"
#include "physics/swing/look_at.h"

namespace swing {

void RegisterComponents() {
    engine::Templates::Register<SmoothJoint, SmoothColliderObj, SmoothJointCatch, SmoothJointEditer,
                                MoveLPosSet, TargetLookSet>();
    engine::Templates::Register<SmoothJoint_j, SmoothColliderObj_j, SmoothJointCatch_j, SmoothJointEditer_j,
                                MoveLPosSet_j, TargetLookSet_j>();
}

}  // namespace swing
