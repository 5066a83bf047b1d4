#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/units/nav/nav_geometry.h"

namespace game {

using navVec2 = Vector2i;

/// One convex polygon of a mesh.
struct navNode {
    int nodeID = -1;
    std::vector<navVec2> vecs;  ///< Clockwise.
    // The bounding box, edges included.
    int64_t minx = 0;
    int64_t miny = 0;
    int64_t maxx = 0;
    int64_t maxy = 0;

    /// A polygon of these corners, with their box.
    static navNode Of(int id, std::vector<navVec2> corners);
    NavRect bounds() const { return {minx, maxx, miny, maxy}; }
};

/// A navigation mesh: convex polygons that say where on the map something may be.
class navMeshInfo {
public:
    /// The map is cut into square blocks, each of which lists the polygons that overlap it.
    static constexpr int BLOCK_SIZE = 20000;
    static constexpr int BLOCK_NUM = 40;
    static constexpr int BLOCK_NUM2 = BLOCK_NUM * BLOCK_NUM;

    /// Loads the text resource "config/mission/<name>". A missing one is logged and leaves the mesh empty;
    /// a malformed one throws engine::ContentError, naming the mesh.
    void load_nav(const std::string& name);
    /// As load_nav, from the resource's text, already read (nothing when it is missing).
    void load_nav(const std::string& name, const std::optional<std::string>& text);
    /// The text of the resource that load_nav reads, or nothing when it is missing.
    static std::optional<std::string> ReadNav(const std::string& name);
    /// Loads `{"v": [[x, y], ...], "p": [[index, ...], ...]}`; throws std::runtime_error on anything else.
    void Parse(std::string_view text);
    /// Whether the point lies in a polygon, edges included. An empty mesh answers false.
    bool can_move(int x, int y) const;
    void clear();

    static bool inPoly(navVec2 p, const navNode& nnd);
    static bool is_poly_in_poly(const navNode& cp, const navNode& nnd);
    /// Whether the block edge a-b meets the polygon edge c-d.
    static bool GetIntersection(navVec2 a, navVec2 b, navVec2 c, navVec2 d);
    static bool IsCW(std::span<const navVec2> nvs) { return IsClockwise(nvs); }
    static void Reverse(std::span<navVec2> nvs) { std::ranges::reverse(nvs); }
    static void CW(std::span<navVec2> nvs);
    static int64_t cross(navVec2 p0, navVec2 p1, navVec2 p2) {
        return NavUtil::CrossProduct(p1 - p0, p2 - p0);
    }
    static float multiply(navVec2 sp, navVec2 ep, navVec2 op) {
        return static_cast<float>(cross(op, sp, ep));
    }

    /// The block that holds the point, or -1. Only the combined index is bounded, not each axis.
    static int BlockAt(navVec2 p) {
        const int64_t index = p.y / BLOCK_SIZE + p.x / BLOCK_SIZE * BLOCK_NUM;
        return index >= 0 && index < BLOCK_NUM2 ? static_cast<int>(index) : -1;
    }

    /// Calls `visit(index, bx, by)` for each block of the range (in blocks) whose index exists.
    template <typename Visit>
    static void ForEachBlock(const NavRect& blocks, Visit visit) {
        for (int64_t bx = blocks.xMin; bx <= blocks.xMax; ++bx) {
            const int64_t column = bx * BLOCK_NUM;
            const int64_t last = std::min(blocks.yMax, BLOCK_NUM2 - 1 - column);
            for (int64_t by = std::max(blocks.yMin, -column); by <= last; ++by) visit(column + by, bx, by);
        }
    }

    std::vector<navVec2> vecs;
    std::vector<navNode> nodes;

private:
    /// Blocks are cut into cells this wide for the quick answer of `can_move`.
    static constexpr int kCellSize = 2500;
    static constexpr int kCellsPerSide = BLOCK_NUM * BLOCK_SIZE / kCellSize;

    void AddPolygon(std::vector<navVec2> corners);
    /// Marks each cell that one polygon of its block holds whole.
    void MarkWholeCells();
    bool IsInWholeCell(navVec2 p) const;

    std::vector<std::vector<int>> pmap_;  ///< Per block, the positions in `nodes`.
    /// A bit per cell, by column then row: set when a polygon holds every point of the cell. The test
    /// of a polygon is a set of half-planes and a box, so holding the four corners of a cell it holds
    /// all of it, and a point there is walkable without a look at the polygons.
    std::vector<std::uint64_t> whole_cells_;
};

}  // namespace game
