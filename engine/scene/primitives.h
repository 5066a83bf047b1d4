#pragma once

#include "engine/core/data.h"
#include "engine/scene/surface.h"

namespace engine {

constexpr int kMostDetail = 8;

/// How finely a shape's curves are divided.
struct Fineness {
    /// Multiplies its segments and rings.
    int detail = 1;
    /// When more than 0: how far a curve's straight pieces may stray from it, in the mesh's units. Each curve
    /// is then divided only as much more finely, up to `detail` times, as its size in the mesh needs.
    float tolerance = 0;
    /// The most that the shape's placement lengthens a line by, in any direction and within its xz plane,
    /// about which the turned shapes turn.
    float scale = 1;
    float turning_scale = 1;
};

/// The surface that an entry's "shape" field and its measurements describe (docs/scene.md).
Surface ReadPrimitive(const Data& entry, const Fineness& fineness);

}  // namespace engine
