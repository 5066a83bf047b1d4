#pragma once

#include <array>
#include <vector>

#include "game/units/nav/nav_geometry.h"

namespace mapgen {

/// The corners of a convex polygon, in either direction.
using Outline = std::vector<game::Vector2i>;

struct Triangulation {
    std::vector<game::Vector2i> vertices;
    std::vector<std::array<int, 3>> triangles;
};

/// Covers `outer` less `holes` with triangles that meet side to side, as the path finder needs them.
/// Throws std::runtime_error when a hole touches another or reaches outside.
Triangulation Triangulate(const Outline& outer, const std::vector<Outline>& holes);

}  // namespace mapgen
