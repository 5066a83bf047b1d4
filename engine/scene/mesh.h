#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/bounds.h"

namespace engine {

class Data;
struct PackedVertex;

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
///
/// Once a renderer holds a copy of the vertices and indices, this one may let go of its own, which readers
/// then fetch back: a battle's arena keeps some seven megabytes of them that nothing but the graphics card
/// reads.
class Mesh {
public:
    static constexpr int kMostBones = 48;
    /// Some of the triangles that one bone carries, as the box around them in the space of its pose.
    struct Piece {
        std::uint32_t pose = 0;
        Bounds bounds;
    };
    struct Geometry {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    /// Gives back the vertices and indices that were let go.
    using VertexFetch = std::function<Geometry()>;

    /// Triangles run clockwise as seen from the front.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
         std::vector<std::string> bones = {}, std::vector<BlendShape> blend_shapes = {});
    /// Keeps the vertices as they are given, for copies of a mesh whose corners are shared already, each
    /// placed apart: a mesh built every frame so skips a search for corners to share that would find none.
    struct SharedCorners {};
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, SharedCorners);

    /// From shapes (docs/scene.md), or from the path of a resource that holds them.
    static std::shared_ptr<const Mesh> Read(const Data& data);

    /// Fetched back once if they were let go, and from then on kept here for the readers that need them.
    const std::vector<Vertex>& vertices() const;
    /// Lets go of the vertices and indices, which `fetch` must give back for as long as it lives, unless a
    /// reader has needed them since they were last let go. False when they stay.
    bool LetGoOfVertices(VertexFetch fetch) const;
    /// Fetches back what was let go, for a `fetch` that is about to end.
    void TakeBackVertices() const;
    /// Whether the vertices are held here, rather than only where they were let go to.
    bool holds_vertices() const { return !fetch_; }
    /// Fetched back as the vertices are.
    const std::vector<std::uint32_t>& indices() const;
    const std::vector<std::string>& bones() const { return bones_; }
    const std::vector<BlendShape>& blend_shapes() const { return blend_shapes_; }
    /// The mesh with its blend shapes moved by the weights (missing weights count as 0); itself when none
    /// moves it.
    std::shared_ptr<const Mesh> Morphed(const std::shared_ptr<const Mesh>& self,
                                        const std::vector<float>& weights) const;
    const Bounds& bounds() const { return bounds_; }
    /// Of a skinned mesh whose every triangle lies on one bone, its triangles cut into pieces of a few dozen
    /// that lie close, by the poses' order, neighbouring pieces one after the other; none for another. They
    /// place the body on screen, much more tightly than its bones' boxes, without its vertices.
    const std::vector<Piece>& pieces() const { return pieces_; }
    /// Triangles on one pose that follow one another.
    struct PoseRun {
        std::uint32_t pose = 0;
        IndexRange range;
    };
    /// Of a mesh that has pieces, its triangles in the runs that its poses make of them, in their order; none
    /// for another. A body may be drawn in parts by them, such as those of its bones that stood still.
    const std::vector<PoseRun>& pose_runs() const { return pose_runs_; }
    /// The poses that carry some of the triangles of the ranges, one bit each, by the pose runs; none for a
    /// mesh that has none.
    std::uint64_t PosesIn(std::span<const IndexRange> ranges) const;
    /// No vertex is further than this from the origin of its space.
    float reach() const { return glm::length(glm::max(-bounds_.least, bounds_.most)); }

    IndexRange whole() const { return {0, index_count_}; }
    /// The triangles that may lie inside a frustum given in the mesh's own space.
    std::vector<IndexRange> VisibleRanges(const Frustum& frustum) const;
    /// Whether a large mesh is cut into tiles, whose boxes `TileBounds` gives.
    bool tiled() const { return tiles_.size() > 1; }
    /// The boxes of the tiles that hold the triangles of `range`, in the mesh's own space.
    std::vector<Bounds> TileBounds(const IndexRange& range) const;

    /// Puts the triangles that face most nearly `toward` first, for a small rigid mesh that is mostly seen
    /// from that way, so that `FacingRange` can leave out those that face away from an eye.
    void SortByFacing(const Vec3& toward);
    bool sorted_by_facing() const { return !planes_.empty(); }
    /// Of a mesh sorted by facing, the run from the first triangle to the last that may face an eye at this
    /// point of its own space; the rest face away and would be culled.
    IndexRange FacingRange(const Vec3& eye) const;

private:
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<std::string> bones,
         std::vector<BlendShape> blend_shapes, bool share_corners);

    struct Slice {
        IndexRange range;
        Bounds bounds;
    };
    /// Its slices run one after the other; a tile that has none is drawn whole or not at all.
    struct Tile {
        IndexRange range;
        Bounds bounds;
        std::uint32_t first_slice = 0;
        std::uint32_t slice_count = 0;
    };

    void CutIntoTiles();
    void CutIntoPieces();
    /// Makes corners that are the same vertex in every way, as the graphics card holds it, one vertex, and
    /// numbers the vertices in the order the triangles first use them. The driver shades each index once
    /// among the few it met last, so a vertex stored apart for each triangle it touches is shaded as often,
    /// and one that neighbouring triangles share only once.
    void ShareCorners(const std::vector<PackedVertex>& packed);

    mutable std::vector<Vertex> vertices_;
    /// Set while the vertices are let go.
    mutable VertexFetch fetch_;
    /// Whether a reader has fetched them back.
    mutable bool read_back_ = false;
    mutable std::vector<std::uint32_t> indices_;
    std::uint32_t index_count_ = 0;
    std::vector<std::string> bones_;
    std::vector<BlendShape> blend_shapes_;
    Bounds bounds_;
    std::vector<Piece> pieces_;
    std::vector<PoseRun> pose_runs_;
    std::vector<Tile> tiles_;
    std::vector<Slice> slices_;
    /// Of a mesh sorted by facing, each triangle's plane: the way it faces, and how far along that the
    /// plane lies.
    std::vector<Vec4> planes_;
};

}  // namespace engine
