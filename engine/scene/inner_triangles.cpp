#include "engine/scene/inner_triangles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace engine {
namespace {

using Point = glm::dvec3;

/// Of a solid's size: how far inside its faces a corner must lie to be surely hidden by them, whatever
/// the depth buffer's rounding.
constexpr double kRoomToSpare = 1e-3;
/// Of a solid's size: how far outside its faces its own corners may lie, or apart its corners that meet.
constexpr double kRounding = 1e-6;

struct Plane {
    Point outwards;
    double offset;
    double Height(const Point& point) const { return glm::dot(outwards, point) - offset; }
};

/// The space within all the faces of a closed part. Each point of it is enclosed by the part, convex or not:
/// seen from behind, each face turns about it the same way, so the surface winds round it at least once, and
/// an eye outside, about which it winds no times, looks at it through a face turned towards the eye.
struct Solid {
    std::vector<Plane> faces;
    Point least, most;
    double room;
    int pose;
};

Point At(std::span<const Vertex> vertices, std::uint32_t index) { return Point(vertices[index].position); }

/// Numbers the corners of the triangles, those that lie closer than `reach` as one: the corners of a turned
/// shape's seam are worked out from angles a turn apart, and come out a rounding apart.
std::vector<int> Corners(std::span<const Vertex> vertices, std::span<const std::uint32_t> triangles,
                         double reach) {
    std::map<std::tuple<long long, long long, long long>, std::vector<std::pair<Point, int>>> cells;
    std::vector<int> corners;
    int count = 0;
    for (const std::uint32_t index : triangles) {
        const Point p = At(vertices, index);
        const Point cell = glm::floor(p / reach);
        const auto key = [&](int dx, int dy, int dz) {
            return std::make_tuple(static_cast<long long>(cell.x) + dx, static_cast<long long>(cell.y) + dy,
                                   static_cast<long long>(cell.z) + dz);
        };
        int found = -1;
        for (int dx = -1; dx <= 1 && found < 0; ++dx) {
            for (int dy = -1; dy <= 1 && found < 0; ++dy) {
                for (int dz = -1; dz <= 1 && found < 0; ++dz) {
                    const auto near = cells.find(key(dx, dy, dz));
                    if (near == cells.end()) continue;
                    for (const auto& [q, number] : near->second) {
                        if (glm::distance(p, q) < reach) found = number;
                    }
                }
            }
        }
        if (found < 0) cells[key(0, 0, 0)].emplace_back(p, found = count++);
        corners.push_back(found);
    }
    return corners;
}

/// Whether the triangles, by their numbered corners, meet edge to edge with no gap, each edge of one met the
/// other way round by another.
bool Closed(const std::vector<int>& corners) {
    std::map<std::pair<int, int>, int> edges;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const int a = corners[i], b = corners[i + 1], c = corners[i + 2];
        if (a == b || b == c || c == a) continue;
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            ++edges[{from, to}];
            --edges[{to, from}];
        }
    }
    return !edges.empty() && std::ranges::all_of(edges, [](const auto& edge) { return edge.second == 0; });
}

std::optional<Solid> SolidOf(std::span<const Vertex> vertices, std::span<const std::uint32_t> triangles,
                             const std::vector<bool>& still) {
    if (triangles.size() < 12) return std::nullopt;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    Solid solid{.least = Point(kInfinity), .most = Point(-kInfinity), .pose = vertices[triangles[0]].pose};
    Point centre(0);
    for (const std::uint32_t index : triangles) {
        if (vertices[index].pose != solid.pose || !still[index]) return std::nullopt;
        const Point p = At(vertices, index);
        solid.least = glm::min(solid.least, p);
        solid.most = glm::max(solid.most, p);
        centre += p;
    }
    centre /= static_cast<double>(triangles.size());
    const double size = glm::length(solid.most - solid.least);
    const double rounding = kRounding * size;
    const std::vector<int> welded = Corners(vertices, triangles, rounding);
    if (!(size > 0) || !Closed(welded)) return std::nullopt;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // A sliver at a pole, whose corners all but meet, lies in no plane of the surface.
        if (welded[i] == welded[i + 1] || welded[i + 1] == welded[i + 2] || welded[i + 2] == welded[i])
            continue;
        const Point a = At(vertices, triangles[i]);
        const Point normal =
            glm::cross(At(vertices, triangles[i + 1]) - a, At(vertices, triangles[i + 2]) - a);
        const double length = glm::length(normal);
        const Plane face{normal / length, glm::dot(normal / length, a)};
        // A closed surface that faces outwards can have its centre behind every face; one seen from inside,
        // as a sky is, cannot, and hides nothing within it. Nor does a ring, whose hole is in front of its
        // inner faces.
        if (face.Height(centre) > -rounding) return std::nullopt;
        solid.faces.push_back(face);
    }
    solid.room = kRoomToSpare * size;
    return solid;
}

bool Inside(const Solid& solid, const Point& point) {
    if (glm::any(glm::lessThan(point, solid.least)) || glm::any(glm::greaterThan(point, solid.most)))
        return false;
    return std::ranges::all_of(solid.faces,
                               [&](const Plane& face) { return face.Height(point) < -solid.room; });
}

/// How far from the origin a point may lie and, turned about it any way, still be inside: the nearest face's
/// distance less the room to spare, or nothing when the origin is not inside.
double ReachInside(const Solid& solid) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const Plane& face : solid.faces) nearest = std::min(nearest, -face.Height(Point(0)));
    return nearest - solid.room;
}

}  // namespace

std::vector<bool> InnerTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                                 std::span<const IndexRange> parts, const std::vector<bool>& still,
                                 std::span<const Pivot> pivots) {
    std::vector<bool> inner(indices.size() / 3, false);
    for (const IndexRange& part : parts) {
        const std::optional<Solid> solid = SolidOf(vertices, indices.subspan(part.first, part.count), still);
        if (!solid) continue;
        for (const Pivot& pivot : pivots) {
            const double reach = pivot.about == solid->pose ? ReachInside(*solid) : 0;
            if (!(reach > 0)) continue;
            // The turning bone's space has its origin and its lengths: a corner turned about the origin
            // stays as far from it.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                inner[i / 3] =
                    inner[i / 3] || std::ranges::all_of(indices.subspan(i, 3), [&](std::uint32_t index) {
                        return vertices[index].pose == pivot.pose && still[index] &&
                               glm::length(At(vertices, index)) < reach;
                    });
            }
        }
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (inner[i / 3] || (i >= part.first && i < part.first + part.count)) continue;
            const std::span<const std::uint32_t> corners = indices.subspan(i, 3);
            inner[i / 3] = std::ranges::all_of(corners, [&](std::uint32_t index) {
                return vertices[index].pose == solid->pose && still[index] &&
                       Inside(*solid, At(vertices, index));
            });
        }
    }
    return inner;
}

}  // namespace engine
