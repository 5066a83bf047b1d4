#pragma once

#include <string>

#include "game/shell/engine_names.h"

namespace game {

/// An effect from the resource manager's pool. One that cannot be made is logged, and gives nothing.
Ref<Object> TakeEffect(const std::string& name, bool is_low = false);

/// Hands it back to the pool after `seconds`. An empty one is ignored.
void ReleaseEffect(Ref<Object> effect, float seconds = 0);

/// Where models and loose effects hang.
Ref<Object> UnitRoot();

/// Makes the object a child of `parent` with a fresh local pose: turned by `yaw` degrees and evenly scaled.
void Place(Object& object, Ref<Object> parent, const Vec3& position = {}, float yaw = 0, float scale = 1);

}  // namespace game
