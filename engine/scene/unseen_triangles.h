#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/mesh.h"

namespace engine {

/// Every camera that will ever show a mesh: turned alike, with its eye somewhere in a box of the mesh's own
/// space. The width of its view is left open, since a window may have any shape.
struct Sight {
    Bounds eyes;
    Vec3 rotation{0};
    float field_of_view = 60;  ///< Vertical, in degrees.
    float near = 0.3f;
    float far = 1000;
};

/// The triangles that no such camera sees the front of, with room to spare: those that face away from every
/// eye, and those that lie wholly above, below, nearer or further than what any of them keeps.
std::vector<bool> UnseenTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                                  const Sight& sight);

}  // namespace engine
