#include "engine/scene/unseen_triangles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

using Point = glm::dvec3;

/// How far past an edge of every view, or behind its own plane from every eye, a triangle must lie to go:
/// one seen edge-on, or just at the border, is left to the driver's rounding.
constexpr double kRoomToSpare = 0.01;

/// The space on the inner side of a plane, for an eye at the origin.
struct Plane {
    Point inwards;
    double offset;
};

/// The lowest that `direction` reaches over the box.
double Least(const Point& direction, const Bounds& box) {
    double least = 0;
    for (int axis = 0; axis < 3; ++axis) {
        least += std::min(direction[axis] * box.least[axis], direction[axis] * box.most[axis]);
    }
    return least;
}

/// The planes that bound a view whatever its width.
std::array<Plane, 4> ViewPlanes(const Sight& sight) {
    const Quat turn = Euler(sight.rotation);
    const Point forward(turn * Vec3(0, 0, 1));
    const Point up(turn * kUp);
    const double slope = std::tan(static_cast<double>(sight.field_of_view) / 2 * kDegToRad);
    return {{{forward, sight.near},
             {-forward, -static_cast<double>(sight.far)},
             {forward * slope - up, 0},
             {forward * slope + up, 0}}};
}

}  // namespace

std::vector<bool> UnseenTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                                  const Sight& sight) {
    // A point lies within some eye's view when it lies within the view of the eye that reaches furthest
    // its way across each plane in turn: the planes moved out to the box's far side.
    std::array<Plane, 4> planes = ViewPlanes(sight);
    for (Plane& plane : planes) {
        plane.offset += Least(plane.inwards, sight.eyes);
        plane.offset -= kRoomToSpare * glm::length(plane.inwards);
    }
    std::vector<bool> unseen(indices.size() / 3);
    for (size_t triangle = 0; triangle < unseen.size(); ++triangle) {
        const std::array<Point, 3> corners{Point(vertices[indices[3 * triangle]].position),
                                           Point(vertices[indices[3 * triangle + 1]].position),
                                           Point(vertices[indices[3 * triangle + 2]].position)};
        const Point front = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        const double size = glm::length(front);
        // From the eye that lies furthest in front of the triangle's plane.
        const bool faces_away =
            size > 0 && -Least(-front, sight.eyes) - glm::dot(front, corners[0]) < -kRoomToSpare * size;
        const auto beyond = [&](const Plane& plane) {
            return std::ranges::all_of(
                corners, [&](const Point& corner) { return glm::dot(plane.inwards, corner) < plane.offset; });
        };
        unseen[triangle] = faces_away || std::ranges::any_of(planes, beyond);
    }
    return unseen;
}

}  // namespace engine
