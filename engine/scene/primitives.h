#pragma once

#include "engine/core/data.h"
#include "engine/scene/surface.h"

namespace engine {

/// The surface that an entry's "shape" field and its measurements describe (docs/scene.md).
/// `detail` multiplies its segments and rings.
Surface ReadPrimitive(const Data& entry, int detail);

}  // namespace engine
