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

bool Frustum::Touches(const Bounds& bounds) const {
    const auto reaches_inside = [&](const Vec4& plane) {
        const Vec3 normal = plane;
        const Vec3 furthest = glm::max(normal * bounds.least, normal * bounds.most);
        return furthest.x + furthest.y + furthest.z + plane.w >= 0;
    };
    return !bounds.empty() && std::ranges::all_of(planes_, reaches_inside);
}

bool Frustum::Holds(const Bounds& bounds) const {
    const auto keeps_all = [&](const Vec4& plane) {
        const Vec3 normal = plane;
        const Vec3 nearest = glm::min(normal * bounds.least, normal * bounds.most);
        return nearest.x + nearest.y + nearest.z + plane.w >= 0;
    };
    return !bounds.empty() && std::ranges::all_of(planes_, keeps_all);
}

}  // namespace engine
