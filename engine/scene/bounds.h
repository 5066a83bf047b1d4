#pragma once

#include <array>
#include <limits>

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned box. Starts empty.
struct Bounds {
    Vec3 least{std::numeric_limits<float>::max()};
    Vec3 most{std::numeric_limits<float>::lowest()};

    bool empty() const { return least.x > most.x; }
    Vec3 centre() const { return (least + most) / 2.0f; }

    void Enclose(const Vec3& point, float margin = 0) {
        least = glm::min(least, point - margin);
        most = glm::max(most, point + margin);
    }
};

/// The space that a projection keeps.
class Frustum {
public:
    explicit Frustum(const Mat4& to_clip);

    /// May say yes to a box that is just outside a corner, but never no to one that shows.
    bool Touches(const Bounds& bounds) const;
    /// Whether the whole box lies inside.
    bool Holds(const Bounds& bounds) const;

private:
    std::array<Vec4, 6> planes_;
};

}  // namespace engine
