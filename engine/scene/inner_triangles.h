#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/mesh.h"

namespace engine {

/// The triangles that lie wholly behind every face of a closed part of the same mesh, on the same bone, with
/// room to spare: an opaque mesh never shows them from anywhere outside it, in any pose. The part need not be
/// quite convex, as a finely cut sphere whose rows differ in their number of corners is not. `parts` are runs
/// of `indices`, one for each shape, and `still` says of each vertex whether no blend shape moves it.
std::vector<bool> InnerTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                                 std::span<const IndexRange> parts, const std::vector<bool>& still);

}  // namespace engine
