#pragma once

#include "engine/core/math.h"

namespace engine::ui {

/// A width for each side of a rectangle.
struct Edges {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

/// An upright rectangle; y is up.
struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    static Rect Around(Vec2 center, Vec2 size) { return {center - size / 2.0f, center + size / 2.0f}; }

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) / 2.0f; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    /// The point at `fraction` of the way from the bottom left to the top right.
    Vec2 At(Vec2 fraction) const { return min + size() * fraction; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Intersection(const Rect& other) const {
        return {glm::max(min, other.min), glm::min(max, other.max)};
    }
    Rect Union(const Rect& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
    Rect Shrunk(Vec2 margin) const { return {min + margin, max - margin}; }
    Rect Inset(const Edges& by) const {
        return {min + Vec2(by.left, by.bottom), max - Vec2(by.right, by.top)};
    }

    bool operator==(const Rect&) const = default;
};

/// The upright box round a rectangle that has been moved, turned and scaled.
inline Rect Transformed(const Mat4& matrix, const Rect& area) {
    const Vec2 right(matrix[0]);
    const Vec2 up(matrix[1]);
    const Vec2 center = area.center();
    const Vec2 size = area.size();
    return Rect::Around(Vec2(matrix[3]) + right * center.x + up * center.y,
                        glm::abs(right) * size.x + glm::abs(up) * size.y);
}

/// One of the nine landmarks of a rectangle.
enum class Pivot { kTopLeft, kTop, kTopRight, kLeft, kCenter, kRight, kBottomLeft, kBottom, kBottomRight };

/// Where the landmark lies: (0, 0) is the bottom left, (1, 1) the top right.
inline Vec2 PivotOffset(Pivot pivot) {
    const int column = static_cast<int>(pivot) % 3;
    const int row = static_cast<int>(pivot) / 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

}  // namespace engine::ui
