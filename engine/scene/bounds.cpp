#include "engine/scene/bounds.h"

#include <algorithm>
#include <glm/matrix.hpp>

namespace engine {

Frustum::Frustum(const Mat4& to_clip) {
    const Mat4 rows = glm::transpose(to_clip);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[2 * axis] = rows[3] + rows[axis];
        planes_[2 * axis + 1] = rows[3] - rows[axis];
    }
}

namespace {

/// How far in front of `plane` the corner of `bounds` furthest along its normal lies, or with `nearest` the
/// corner least far along it.
float Reach(const Vec4& plane, const Bounds& bounds, bool nearest) {
    const Vec3 normal = plane;
    const Vec3 a = normal * bounds.least, b = normal * bounds.most;
    const Vec3 corner = nearest ? glm::min(a, b) : glm::max(a, b);
    return corner.x + corner.y + corner.z + plane.w;
}

}  // namespace

bool Frustum::Touches(const Bounds& bounds) const {
    return !bounds.empty() &&
           std::ranges::all_of(planes_, [&](const Vec4& plane) { return Reach(plane, bounds, false) >= 0; });
}

bool Frustum::Holds(const Bounds& bounds) const {
    return !bounds.empty() &&
           std::ranges::all_of(planes_, [&](const Vec4& plane) { return Reach(plane, bounds, true) >= 0; });
}

}  // namespace engine
