#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/mesh.h"

namespace engine {

/// A bone that stays at the origin of another and only ever turns about it, by their poses.
struct Pivot {
    int pose;
    int about;
};

/// The triangles that lie wholly behind every face of a closed part of the same mesh, on the same bone, with
/// room to spare: an opaque mesh never shows them from anywhere outside it, in any pose. The part need not be
/// quite convex, as a finely cut sphere whose rows differ in their number of corners is not. With `pivots`,
/// also those of a turning bone that lie so near its origin that they stay behind every face of such a part
/// of the bone it turns about, however far it turns. `parts` are runs of `indices`, one for each shape, and
/// `still` says of each vertex whether no blend shape moves it.
std::vector<bool> InnerTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                                 std::span<const IndexRange> parts, const std::vector<bool>& still,
                                 std::span<const Pivot> pivots = {});

}  // namespace engine
