#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/bounds.h"

namespace engine {

class Data;

struct Vertex {
    Vec3 position;
    Vec3 normal = kUp;
    Color color;
    float glow = 0;  ///< 1 ignores the light.
    int pose = 0;    ///< Whose space the vertex is in: 0 the renderer's, n that of bone n - 1.
    Vec2 uv{0};      ///< Where the material's texture is read, v running up.
};

/// A named way for a mesh's vertices to move, by its weight: 1 moves each vertex by its whole offset.
struct BlendShape {
    std::string name;
    std::vector<Vec3> offsets;  ///< One for each vertex, in the vertex's own space.
};

/// A run of a mesh's indices.
struct IndexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// Coloured triangles. Never changes once made, so renderers share it.
class Mesh {
public:
    static constexpr int kMostBones = 48;

    /// Triangles run clockwise as seen from the front.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
         std::vector<std::string> bones = {}, std::vector<BlendShape> blend_shapes = {});

    /// From shapes (docs/scene.md), or from the path of a resource that holds them.
    static std::shared_ptr<const Mesh> Read(const Data& data);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<std::string>& bones() const { return bones_; }
    const std::vector<BlendShape>& blend_shapes() const { return blend_shapes_; }
    /// The mesh with its blend shapes moved by the weights (missing weights count as 0); itself when none
    /// moves it.
    std::shared_ptr<const Mesh> Morphed(const std::shared_ptr<const Mesh>& self,
                                        const std::vector<float>& weights) const;
    const Bounds& bounds() const { return bounds_; }
    /// No vertex is further than this from the origin of its space.
    float reach() const { return glm::length(glm::max(-bounds_.least, bounds_.most)); }

    IndexRange whole() const { return {0, static_cast<std::uint32_t>(indices_.size())}; }
    /// The triangles that may lie inside a frustum given in the mesh's own space.
    std::vector<IndexRange> VisibleRanges(const Frustum& frustum) const;

private:
    struct Tile {
        IndexRange range;
        Bounds bounds;
    };

    void CutIntoTiles();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::string> bones_;
    std::vector<BlendShape> blend_shapes_;
    Bounds bounds_;
    std::vector<Tile> tiles_;
};

}  // namespace engine
