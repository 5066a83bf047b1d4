#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine {

/// The triangles of one shape, before it is placed, coloured and merged into a Mesh.
struct Surface {
    struct Point {
        Vec3 position{0};
        Vec3 normal{0, 1, 0};
        float gradient = 0;          ///< 0 at the shape's first colour, 1 at its second.
        std::optional<Color> color;  ///< In place of the shape's.
        std::string bone;            ///< In place of the shape's.
        /// The texture coordinate, 0 to 1; without one the shape is mapped flat from the front.
        std::optional<Vec2> uv;
    };

    std::vector<Point> points;
    std::vector<uint32_t> indices;  ///< Clockwise, seen from the front.

    /// Turns a profile of (radius, y), listed bottom to top, about the y axis through `arc` degrees centred
    /// on +z, each point in its own number of `segments`. The texture wraps once around, u following the
    /// turn and v the profile.
    static Surface Lathe(std::span<const Vec2> profile, std::span<const int> segments, float arc);
    /// Fills an outline of (x, z) on the ground, or raises it into a prism. Throws when it cannot be filled.
    static Surface Prism(std::vector<Vec2> outline, float height);

    /// Treats the points as rows of `columns` and fills the cells between them.
    void JoinRows(size_t columns);
    /// Fills the band between a row of `below_pieces` pieces that starts at point `below` and one of
    /// `above_pieces` that starts at `above`, each point of a row joined to those of the other nearest it.
    void JoinRows(uint32_t below, int below_pieces, uint32_t above, int above_pieces);
    /// Spreads the gradient from the lowest to the highest point along `axis`.
    void SpreadGradient(Vec3 axis);
    void SmoothNormals();
    /// Gives each triangle points of its own, with its own normal.
    void Facet();
    /// Moves each point by up to `distance`. Points that coincide move together.
    void Roughen(float distance, int seed);
    void TurnInsideOut();
    void Append(const Surface& other);

private:
    /// As long as twice the triangle's area.
    Vec3 FaceNormal(size_t first_index) const;
    void DropEmptyTriangles();
};

}  // namespace engine
