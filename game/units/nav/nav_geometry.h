#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace game {

/// A point or vector in world units. Navigation uses integers only, so every peer gets the same answers.
struct Vector2i {
    int64_t x = 0;
    int64_t y = 0;

    static constexpr Vector2i zero() { return {}; }
    std::string ToString() const;

    friend bool operator==(Vector2i, Vector2i) = default;
    friend Vector2i operator+(Vector2i a, Vector2i b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2i operator-(Vector2i a, Vector2i b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2i operator*(Vector2i a, Vector2i b) { return {a.x * b.x, a.y * b.y}; }
    friend Vector2i operator/(Vector2i a, Vector2i b) { return {a.x / b.x, a.y / b.y}; }
    friend Vector2i operator/(Vector2i a, int divisor) { return {a.x / divisor, a.y / divisor}; }
};

enum class PointSide { ON_LINE, LEFT_SIDE, RIGHT_SIDE };

/// A directed segment.
struct Line2D {
    Vector2i startPoint;
    Vector2i endPoint;

    PointSide ClassifyPoint(Vector2i point) const;
    Vector2i GetDirection() const { return endPoint - startPoint; }
    /// True when both have a length and join the same two points, in either direction.
    bool Equals(const Line2D& line) const;
    /// The same text for both directions.
    std::string ToString() const;
};

/// An axis-aligned box that includes its edges.
struct NavRect {
    int64_t xMin = 0;
    int64_t xMax = 0;
    int64_t yMin = 0;
    int64_t yMax = 0;

    static NavRect Around(std::span<const Vector2i> points);
    bool Contains(Vector2i p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    std::string ToString() const;
};

/// The order in which polygons store their corners: the interior is on the RIGHT_SIDE of every edge.
bool IsClockwise(std::span<const Vector2i> corners);

namespace NavUtil {

inline int64_t CrossProduct(Vector2i p1, Vector2i p2) { return p1.x * p2.y - p1.y * p2.x; }
/// Positive when `p3` is on the LEFT_SIDE of the line from `p1` to `p2`.
inline int64_t CrossProduct(Vector2i p1, Vector2i p2, Vector2i p3) { return CrossProduct(p3 - p1, p2 - p1); }
inline bool IsEqualZero(Vector2i data) { return data == Vector2i::zero(); }
inline bool IsEqualZero(int64_t data) { return data == 0; }
/// The integer part of the square root; 0 for negative values.
int64_t Sqrt(int64_t x);
/// Whether two segments meet. Touching and overlapping count.
bool CheckCross(Vector2i sp1, Vector2i ep1, Vector2i sp2, Vector2i ep2);

}  // namespace NavUtil
}  // namespace game
