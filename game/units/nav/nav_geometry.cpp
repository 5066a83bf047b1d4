/*
 * Integer geometry for navigation: side tests, boxes, winding, square root and segment crossing.
 * Nearly all of it rests on the sign of NavUtil::CrossProduct, so the winding test, the side names
 * and the callers' inside tests must keep one sign convention.
 */
#include "game/units/nav/nav_geometry.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

namespace game {
namespace {

bool StrictlyOnOneSide(const Line2D& line, Vector2i a, Vector2i b) {
    const PointSide side = line.ClassifyPoint(a);
    // A point on the line is on neither side, so touching does not count as apart.
    return side != PointSide::ON_LINE && side == line.ClassifyPoint(b);
}

}  // namespace

std::string Vector2i::ToString() const { return fmt::format("({},{})", x, y); }

PointSide Line2D::ClassifyPoint(Vector2i point) const {
    // From (0,0) to (10,0), the point (5,1) gives 5 * 0 - 1 * 10 = -10 and is on the RIGHT_SIDE.
    const int64_t side = NavUtil::CrossProduct(startPoint, endPoint, point);
    if (side == 0) return PointSide::ON_LINE;
    return side > 0 ? PointSide::LEFT_SIDE : PointSide::RIGHT_SIDE;
}

bool Line2D::Equals(const Line2D& line) const {
    if (startPoint == endPoint) return false;
    return (startPoint == line.startPoint && endPoint == line.endPoint) ||
           (startPoint == line.endPoint && endPoint == line.startPoint);
}

std::string Line2D::ToString() const {
    // The end with the smaller x goes first, or the higher one on a vertical line. Both directions
    // of (5,0)-(2,7) give [(2,7),(5,0)], which lets the text serve as a key for a shared side.
    const bool start_first =
        startPoint.x == endPoint.x ? startPoint.y >= endPoint.y : startPoint.x < endPoint.x;
    const auto [first, second] = start_first ? *this : Line2D{endPoint, startPoint};
    return fmt::format("[{},{}]", first.ToString(), second.ToString());
}

NavRect NavRect::Around(std::span<const Vector2i> points) {
    if (points.empty()) return {};
    const auto [left, right] = std::ranges::minmax(points, {}, &Vector2i::x);
    const auto [bottom, top] = std::ranges::minmax(points, {}, &Vector2i::y);
    return {left.x, right.x, bottom.y, top.y};
}

std::string NavRect::ToString() const { return fmt::format("({},{},{},{})", xMin, xMax, yMin, yMax); }

bool IsClockwise(std::span<const Vector2i> corners) {
    // Among equally low corners the leftmost is taken: one in the middle of a flat bottom edge
    // would show no turn.
    if (corners.empty()) return false;
    // The lowest corner is always convex, so the turn there is the turn of the whole polygon.
    const auto lowest = std::ranges::min_element(corners, {}, [](Vector2i p) { return std::pair(p.y, p.x); });
    const Vector2i previous = lowest == corners.begin() ? corners.back() : lowest[-1];
    const Vector2i next = lowest + 1 == corners.end() ? corners.front() : lowest[1];
    return NavUtil::CrossProduct(previous - *lowest, next - *lowest) < 0;
}

int64_t NavUtil::Sqrt(int64_t x) {
    if (x <= 0) return 0;
    int64_t low = 1;
    int64_t high = x;
    while (low < high) {
        // Rounds up, so that low = middle always advances; with low 3 and high 4, rounding down
        // would repeat 3 forever. For x = 10 the middles are 6, 3 and 4, and the result is 3.
        const int64_t middle = high - (high - low) / 2;
        // Dividing, because the square could overflow.
        if (middle <= x / middle) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

bool NavUtil::CheckCross(Vector2i sp1, Vector2i ep1, Vector2i sp2, Vector2i ep2) {
    const NavRect a = NavRect::Around(std::array{sp1, ep1});
    const NavRect b = NavRect::Around(std::array{sp2, ep2});
    // Needed for segments on one line: the side tests see all their points as ON_LINE and would
    // let separate ones pass.
    if (a.xMax < b.xMin || b.xMax < a.xMin || a.yMax < b.yMin || b.yMax < a.yMin) return false;
    return !StrictlyOnOneSide({sp2, ep2}, sp1, ep1) && !StrictlyOnOneSide({sp1, ep1}, sp2, ep2);
}

}  // namespace game
