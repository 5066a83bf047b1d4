#include "engine/scene/mesh.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <span>
#include <stdexcept>

#include "engine/scene/packed_vertex.h"

namespace engine {
namespace {

/// Rows of tiles run across the battle's view, whose near and far edges pass through them: a deeper row sends
/// the driver more that lies outside the view.
constexpr float kTileSize = 2;
/// Tiles are cut across into slices this wide, whose triangles run in order along the tile's row: a view's
/// side edge passes through tiles, and the slices within the view join the row's one run.
constexpr float kSliceWidth = 1;
/// Smaller meshes are cheaper to draw whole, and keep the order of their triangles, which blending depends
/// on.
constexpr size_t kLeastTiledIndices = 3000;
constexpr float kLeastTiledDiagonal = 24;
/// How far behind a triangle's plane an eye must be for the triangle to be left to face away: one seen
/// nearly edge-on is left to the driver's rounding.
constexpr float kFacingAwayBy = 1e-3f;
/// No vertex yet.
constexpr std::uint32_t kNone = ~0u;

/// A body's piece holds no more triangles than this: the box of a whole bone takes in much that it never
/// covers, a round head's corners or the room beside an arm that hangs aslant, and the hall's role is drawn
/// again within its pieces' boxes every frame.
constexpr size_t kPieceTriangles = 32;

/// Cuts the triangles, given by their first index, in two across the way their centres spread most, until
/// each part is a piece. Neighbouring pieces come one after the other, as the boxes' runs want them.
void Cut(std::span<std::uint32_t> triangles, const std::vector<Vertex>& vertices,
         const std::vector<std::uint32_t>& indices, std::uint32_t pose, std::vector<Mesh::Piece>& pieces) {
    const auto centre = [&](std::uint32_t first) {
        return vertices[indices[first]].position + vertices[indices[first + 1]].position +
               vertices[indices[first + 2]].position;
    };
    if (triangles.size() <= kPieceTriangles) {
        Mesh::Piece& piece = pieces.emplace_back(Mesh::Piece{.pose = pose, .bounds = {}});
        for (const std::uint32_t first : triangles) {
            for (std::uint32_t corner = 0; corner < 3; ++corner)
                piece.bounds.Enclose(vertices[indices[first + corner]].position);
        }
        return;
    }
    Bounds centres;
    for (const std::uint32_t first : triangles) centres.Enclose(centre(first));
    const Vec3 spread = centres.most - centres.least;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    const auto middle = triangles.begin() + static_cast<std::ptrdiff_t>(triangles.size() / 2);
    std::ranges::nth_element(triangles, middle, {}, [&](std::uint32_t first) { return centre(first)[axis]; });
    const auto half = static_cast<size_t>(middle - triangles.begin());
    Cut(triangles.first(half), vertices, indices, pose, pieces);
    Cut(triangles.subspan(half), vertices, indices, pose, pieces);
}

std::uint64_t HashOf(const PackedVertex& vertex) {
    std::array<std::uint64_t, sizeof(PackedVertex) / 8> words;
    // Its members are plain numbers without padding: only glm's zeroing constructors make it not trivially
    // copyable.
    std::memcpy(words.data(), &vertex, sizeof vertex);  // NOLINT(bugprone-undefined-memory-manipulation)
    std::uint64_t hash = 0;
    for (const std::uint64_t word : words) hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
    return hash ^ (hash >> 29);
}

}  // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<std::string> bones,
           std::vector<BlendShape> blend_shapes)
    : Mesh(std::move(vertices), std::move(indices), std::move(bones), std::move(blend_shapes), true) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, SharedCorners)
    : Mesh(std::move(vertices), std::move(indices), {}, {}, false) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<std::string> bones,
           std::vector<BlendShape> blend_shapes, bool share_corners)
    : vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      bones_(std::move(bones)),
      blend_shapes_(std::move(blend_shapes)) {
    for (const BlendShape& shape : blend_shapes_) {
        if (shape.offsets.size() != vertices_.size())
            throw std::invalid_argument("the blend shape \"" + shape.name + "\" does not move every vertex");
    }
    if (vertices_.size() >= kNone)
        throw std::invalid_argument("a mesh has more vertices than an index can name");
    for (const std::uint32_t index : indices_) {
        if (index >= vertices_.size())
            throw std::invalid_argument(fmt::format("a triangle's corner {} has no vertex", index));
    }
    std::vector<PackedVertex> packed;
    packed.reserve(vertices_.size());
    for (Vertex& vertex : vertices_) {
        if (vertex.pose < 0 || vertex.pose > kMostBones)
            throw std::invalid_argument(fmt::format("a vertex is in the space of bone {}", vertex.pose - 1));
        // As the graphics card will hold it, so that those given back are the same.
        vertex = packed.emplace_back(PackedVertex::Pack(vertex)).Unpack();
        bounds_.Enclose(vertex.position);
    }
    index_count_ = static_cast<std::uint32_t>(indices_.size());
    if (indices_.size() >= kLeastTiledIndices &&
        glm::distance(bounds_.least, bounds_.most) > kLeastTiledDiagonal) {
        CutIntoTiles();
    } else {
        tiles_.push_back({whole(), bounds_});
    }
    if (share_corners) ShareCorners(packed);
    if (!bones_.empty()) CutIntoPieces();
}

void Mesh::ShareCorners(const std::vector<PackedVertex>& packed) {
    const size_t count = vertices_.size();
    const auto same = [&](std::uint32_t a, std::uint32_t b) {
        // Bit for bit, as the hash reads them: corners that differ only in the sign of a zero stay apart.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (std::memcmp(&packed[a], &packed[b], sizeof(PackedVertex)) != 0) return false;
        return std::ranges::all_of(
            blend_shapes_, [&](const BlendShape& shape) { return shape.offsets[a] == shape.offsets[b]; });
    };

    // Open addressing over the vertices kept so far, by their first place among the old ones.
    const size_t slots = std::bit_ceil(2 * count + 1);
    std::vector<std::uint32_t> table(slots, kNone);
    std::vector<std::uint32_t> kept;
    kept.reserve(count);
    std::vector<std::uint32_t> renumbered(count, kNone);
    const auto renumber = [&](std::uint32_t old) {
        if (renumbered[old] != kNone) return renumbered[old];
        for (size_t slot = HashOf(packed[old]) & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
            if (table[slot] == kNone) {
                table[slot] = static_cast<std::uint32_t>(kept.size());
                kept.push_back(old);
            }
            if (same(kept[table[slot]], old)) return renumbered[old] = table[slot];
        }
    };
    for (std::uint32_t& index : indices_) index = renumber(index);
    for (std::uint32_t old = 0; old < count; ++old) renumber(old);
    if (kept.size() == count && std::ranges::is_sorted(kept)) return;

    std::vector<Vertex> vertices;
    vertices.reserve(kept.size());
    for (const std::uint32_t old : kept) vertices.push_back(vertices_[old]);
    vertices_ = std::move(vertices);
    for (BlendShape& shape : blend_shapes_) {
        std::vector<Vec3> offsets;
        offsets.reserve(kept.size());
        for (const std::uint32_t old : kept) offsets.push_back(shape.offsets[old]);
        shape.offsets = std::move(offsets);
    }
}

void Mesh::CutIntoTiles() {
    std::map<std::pair<float, float>, std::vector<std::uint32_t>> indices_by_slice;
    for (auto corner = indices_.begin(); corner != indices_.end(); corner += 3) {
        const Vec3 position = vertices_[*corner].position;
        auto& indices =
            indices_by_slice[{std::floor(position.z / kTileSize), std::floor(position.x / kSliceWidth)}];
        indices.insert(indices.end(), corner, corner + 3);
    }
    indices_.clear();
    std::pair<float, float> tile_cell{0, 0};
    for (const auto& [slice_cell, indices] : indices_by_slice) {
        const std::pair<float, float> cell{slice_cell.first,
                                           std::floor(slice_cell.second * kSliceWidth / kTileSize)};
        const IndexRange range{static_cast<std::uint32_t>(indices_.size()),
                               static_cast<std::uint32_t>(indices.size())};
        if (tiles_.empty() || cell != tile_cell) {
            tiles_.push_back({IndexRange{range.first, 0}, {}, static_cast<std::uint32_t>(slices_.size()), 0});
            tile_cell = cell;
        }
        Tile& tile = tiles_.back();
        Slice& slice = slices_.emplace_back(Slice{range, {}});
        for (const std::uint32_t index : indices) slice.bounds.Enclose(vertices_[index].position);
        tile.range.count += range.count;
        tile.bounds.Enclose(slice.bounds.least);
        tile.bounds.Enclose(slice.bounds.most);
        ++tile.slice_count;
        indices_.insert(indices_.end(), indices.begin(), indices.end());
    }
}

void Mesh::CutIntoPieces() {
    std::vector<std::vector<std::uint32_t>> carried(kMostBones + 1);
    for (std::uint32_t first = 0; first + 2 < indices_.size(); first += 3) {
        const int pose = vertices_[indices_[first]].pose;
        // A triangle that spans bones, as a cape's do, may cover what no box in one bone's space holds.
        if (vertices_[indices_[first + 1]].pose != pose || vertices_[indices_[first + 2]].pose != pose) {
            pose_runs_.clear();
            return;
        }
        carried[static_cast<size_t>(pose)].push_back(first);
        if (pose_runs_.empty() || pose_runs_.back().pose != static_cast<std::uint32_t>(pose))
            pose_runs_.push_back({static_cast<std::uint32_t>(pose), {first, 0}});
        pose_runs_.back().range.count += 3;
    }
    for (std::uint32_t pose = 0; pose < carried.size(); ++pose) {
        if (!carried[pose].empty()) Cut(carried[pose], vertices_, indices_, pose, pieces_);
    }
}

std::uint64_t Mesh::PosesIn(std::span<const IndexRange> ranges) const {
    static_assert(kMostBones < 64, "a pose for each bit");
    std::uint64_t poses = 0;
    for (const PoseRun& run : pose_runs_) {
        const bool drawn = std::ranges::any_of(ranges, [&](const IndexRange& range) {
            return range.first < run.range.first + run.range.count &&
                   run.range.first < range.first + range.count;
        });
        if (drawn) poses |= std::uint64_t{1} << run.pose;
    }
    return poses;
}

const std::vector<Vertex>& Mesh::vertices() const {
    if (fetch_) {
        TakeBackVertices();
        read_back_ = true;
    }
    return vertices_;
}

const std::vector<std::uint32_t>& Mesh::indices() const {
    vertices();
    return indices_;
}

bool Mesh::LetGoOfVertices(VertexFetch fetch) const {
    if (read_back_ || fetch_) return false;
    fetch_ = std::move(fetch);
    // Swapped away rather than cleared, which would keep the memory.
    std::vector<Vertex>().swap(vertices_);
    std::vector<std::uint32_t>().swap(indices_);
    return true;
}

void Mesh::TakeBackVertices() const {
    if (!fetch_) return;
    Geometry geometry = fetch_();
    vertices_ = std::move(geometry.vertices);
    indices_ = std::move(geometry.indices);
    fetch_ = nullptr;
}

std::shared_ptr<const Mesh> Mesh::Morphed(const std::shared_ptr<const Mesh>& self,
                                          const std::vector<float>& weights) const {
    std::vector<Vertex> moved;
    for (std::size_t shape = 0; shape < blend_shapes_.size() && shape < weights.size(); ++shape) {
        if (weights[shape] == 0) continue;
        if (moved.empty()) moved = vertices();
        const auto& offsets = blend_shapes_[shape].offsets;
        for (std::size_t i = 0; i < moved.size(); ++i) moved[i].position += weights[shape] * offsets[i];
    }
    if (moved.empty()) return self;
    // The indices keep the order the tiles gave them, so the copy draws alike.
    auto morphed = std::make_shared<Mesh>(std::move(moved), indices(), bones_);
    morphed->tiles_ = {{whole(), morphed->bounds_}};
    return morphed;
}

std::vector<IndexRange> Mesh::VisibleRanges(const Frustum& frustum) const {
    std::vector<IndexRange> ranges;
    const auto add = [&ranges](const IndexRange& range) {
        if (!ranges.empty() && ranges.back().first + ranges.back().count == range.first) {
            ranges.back().count += range.count;
        } else {
            ranges.push_back(range);
        }
    };
    for (const Tile& tile : tiles_) {
        if (!frustum.Touches(tile.bounds)) continue;
        if (tile.slice_count == 0 || frustum.Holds(tile.bounds)) {
            add(tile.range);
            continue;
        }
        for (std::uint32_t i = tile.first_slice; i < tile.first_slice + tile.slice_count; ++i) {
            if (frustum.Touches(slices_[i].bounds)) add(slices_[i].range);
        }
    }
    return ranges;
}

void Mesh::SortByFacing(const Vec3& toward) {
    if (tiled() || !bones_.empty())
        throw std::invalid_argument("only a small mesh that moves as one can be sorted by facing");
    struct Triangle {
        Vec4 plane;
        std::array<std::uint32_t, 3> corners;
    };
    std::vector<Triangle> triangles;
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vec3 a = vertices_[indices_[i]].position;
        const Vec3 across =
            glm::cross(vertices_[indices_[i + 1]].position - a, vertices_[indices_[i + 2]].position - a);
        const Vec3 facing = glm::length(across) > 0 ? glm::normalize(across) : Vec3(0);
        triangles.push_back(
            {Vec4(facing, glm::dot(facing, a)), {indices_[i], indices_[i + 1], indices_[i + 2]}});
    }
    const Vec3 way = Normalized(toward);
    std::ranges::stable_sort(triangles, std::ranges::greater(),
                             [&](const Triangle& triangle) { return glm::dot(Vec3(triangle.plane), way); });
    indices_.clear();
    planes_.clear();
    for (const Triangle& triangle : triangles) {
        indices_.insert(indices_.end(), triangle.corners.begin(), triangle.corners.end());
        planes_.push_back(triangle.plane);
    }
}

IndexRange Mesh::FacingRange(const Vec3& eye) const {
    auto count = static_cast<std::uint32_t>(planes_.size());
    while (count > 0) {
        const Vec4& plane = planes_[count - 1];
        // A triangle seen from in front, or nearly edge-on, or with no area, which the driver drops itself.
        if (glm::dot(Vec3(plane), eye) - plane.w > -kFacingAwayBy || Vec3(plane) == Vec3(0)) break;
        --count;
    }
    return {0, 3 * count};
}

std::vector<Bounds> Mesh::TileBounds(const IndexRange& range) const {
    std::vector<Bounds> boxes;
    for (const Tile& tile : tiles_) {
        const bool overlaps =
            tile.range.first < range.first + range.count && range.first < tile.range.first + tile.range.count;
        if (overlaps) boxes.push_back(tile.bounds);
    }
    return boxes;
}

}  // namespace engine
