/*
 * Reads a mesh of convex polygons from JSON and answers whether a point lies in one. Parse reads
 * the vertices, then adds each polygon and lists it under the blocks it overlaps, and at the end
 * marks the cells that a single polygon covers. can_move tries the cell bit first and falls back
 * to the polygons of the point's block. Both answers rest on inPoly, which expects clockwise
 * corners.
 */
#include "game/units/nav/nav_mesh.h"

#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/json_includes.h"
#include "engine/core/log.h"
#include "engine/core/parse_number.h"

namespace game {
namespace {

using nlohmann::json;

/// A 32-bit integer, bare or quoted.
int ReadInt(const json& value) {
    const std::string text = engine::JsonText(value);
    if (const std::optional<int> number = engine::TryParseNumber<int>(text)) return *number;
    throw std::runtime_error("'" + text + "' is not a 32-bit integer");
}

// Throws a json::exception when the value is no array; Parse turns that into its own error type.
const json::array_t& Items(const json& value) { return value.get_ref<const json::array_t&>(); }

navNode BlockSquare(int64_t bx, int64_t by) {
    const int64_t x0 = bx * navMeshInfo::BLOCK_SIZE;
    const int64_t y0 = by * navMeshInfo::BLOCK_SIZE;
    // The last point of the block, not the first of the next: block 1 runs from 20000 to 39999.
    const int64_t x1 = x0 + navMeshInfo::BLOCK_SIZE - 1;
    const int64_t y1 = y0 + navMeshInfo::BLOCK_SIZE - 1;
    return {.vecs = {{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, .minx = x0, .miny = y0, .maxx = x1, .maxy = y1};
}

bool HasCornerIn(const navNode& polygon, const navNode& other) {
    return std::ranges::any_of(polygon.vecs,
                               [&](navVec2 corner) { return navMeshInfo::inPoly(corner, other); });
}

}  // namespace

navNode navNode::Of(int id, std::vector<navVec2> corners) {
    // Taken before the corners are moved away.
    const NavRect box = NavRect::Around(corners);
    return {id, std::move(corners), box.xMin, box.yMin, box.xMax, box.yMax};
}

void navMeshInfo::load_nav(const std::string& name) { load_nav(name, ReadNav(name)); }

std::optional<std::string> navMeshInfo::ReadNav(const std::string& name) {
    return engine::Assets::Read("config/mission/" + name, ".json");
}

void navMeshInfo::load_nav(const std::string& name, const std::optional<std::string>& text) {
    clear();
    if (!text) {
        engine::Log::Warning("err navmesh__{}", name);
        return;
    }
    try {
        Parse(*text);
    } catch (const std::runtime_error& error) {
        throw engine::ContentError("navigation mesh " + name + ": " + error.what());
    }
}

void navMeshInfo::Parse(std::string_view text) {
    clear();
    // AddPolygon writes into these lists, so they must exist before the first polygon.
    pmap_.resize(BLOCK_NUM2);
    try {
        const json file = json::parse(text);
        for (const json& vertex : Items(file.at("v")))
            vecs.push_back({ReadInt(vertex.at(0)), ReadInt(vertex.at(1))});
        for (const json& polygon : Items(file.at("p"))) {
            std::vector<navVec2> corners;
            for (const json& item : Items(polygon)) {
                const int index = ReadInt(item);
                if (index < 0 || index >= std::ssize(vecs))
                    throw std::runtime_error("no vertex " + item.dump());
                corners.push_back(vecs[index]);
            }
            AddPolygon(std::move(corners));
        }
    } catch (const json::exception& error) {
        throw std::runtime_error(error.what());
    }
    // Has to come last, since it goes by the finished block lists.
    MarkWholeCells();
}

void navMeshInfo::AddPolygon(std::vector<navVec2> corners) {
    if (corners.empty()) throw std::runtime_error("a polygon has no corners");
    // For corners in the other order inPoly would reject the interior.
    CW(corners);
    // The ID is the size before the insertion, hence the position in nodes, and the block lists
    // use it as such.
    const navNode& node = nodes.emplace_back(navNode::Of(static_cast<int>(nodes.size()), std::move(corners)));
    const NavRect box = node.bounds();

    bool listed = false;
    const NavRect blocks{box.xMin / BLOCK_SIZE, box.xMax / BLOCK_SIZE, box.yMin / BLOCK_SIZE,
                         box.yMax / BLOCK_SIZE};
    ForEachBlock(blocks, [&](int64_t index, int64_t bx, int64_t by) {
        // The box only proposes blocks: a slanting polygon can miss some blocks of its own box.
        if (!is_poly_in_poly(BlockSquare(bx, by), node)) return;
        pmap_[index].push_back(node.nodeID);
        listed = true;
    });
    // No query reaches an unlisted polygon, since can_move and the cell marks both go through the
    // block lists.
    if (!listed) engine::Log::Warning("poly error");
}

void navMeshInfo::MarkWholeCells() {
    // Beyond this the products of the test could wrap, and its half-planes would not be planes.
    constexpr int64_t kSafeCoordinate = int64_t{1} << 30;
    const auto is_safe = [](const navNode& node) {
        return std::ranges::all_of(node.vecs, [](navVec2 corner) {
            return std::max(std::abs(corner.x), std::abs(corner.y)) < kSafeCoordinate;
        });
    };
    // 20000 / 2500 gives 8 cells, so 9 corners, along each side of a block.
    constexpr int kCellsPerBlock = BLOCK_SIZE / kCellSize;
    // A cell's far corners are the next cell's first points: the square that they span holds the cell.
    constexpr int kCorners = kCellsPerBlock + 1;
    const auto corner_at = [](int64_t block_start, int i) { return block_start + int64_t{i} * kCellSize; };

    whole_cells_.assign((kCellsPerSide * kCellsPerSide + 63) / 64, 0);
    ForEachBlock({0, BLOCK_NUM - 1, 0, BLOCK_NUM - 1}, [&](int64_t index, int64_t bx, int64_t by) {
        const int64_t x0 = bx * BLOCK_SIZE;
        const int64_t y0 = by * BLOCK_SIZE;
        for (const int polygon : pmap_[index]) {
            const navNode& node = nodes[polygon];
            // Skipping costs just the quick answer; can_move still tests the polygon itself.
            if (!is_safe(node)) continue;
            // Neighbouring cells share corners, so each of the 81 is tested once per polygon. The
            // grid starts afresh for each polygon, because corners held by different polygons
            // would not prove that the area between them is covered.
            std::array<std::array<bool, kCorners>, kCorners> held{};
            for (int i = 0; i < kCorners; ++i) {
                for (int j = 0; j < kCorners; ++j)
                    held[i][j] = inPoly({corner_at(x0, i), corner_at(y0, j)}, node);
            }
            for (int i = 0; i < kCellsPerBlock; ++i) {
                for (int j = 0; j < kCellsPerBlock; ++j) {
                    if (!held[i][j] || !held[i + 1][j] || !held[i][j + 1] || !held[i + 1][j + 1]) continue;
                    // In block (1,0), cell i = 2, j = 3 is (8 + 2) * 320 + 3 = 3203: bit 3 of word
                    // 50. IsInWholeCell gets the same number from the point (25000,7500).
                    const int64_t cell = (bx * kCellsPerBlock + i) * kCellsPerSide + by * kCellsPerBlock + j;
                    whole_cells_[cell / 64] |= uint64_t{1} << (cell % 64);
                }
            }
        }
    });
}

bool navMeshInfo::IsInWholeCell(navVec2 p) const {
    constexpr int64_t kSpan = int64_t{kCellsPerSide} * kCellSize;
    // Negative values must go before the division, which rounds toward zero and would put -1 into
    // cell 0. Bounding each axis keeps a large y from running into the next column.
    if (whole_cells_.empty() || p.x < 0 || p.y < 0 || p.x >= kSpan || p.y >= kSpan) return false;
    const int64_t cell = p.x / kCellSize * kCellsPerSide + p.y / kCellSize;
    return (whole_cells_[cell / 64] >> (cell % 64) & 1U) != 0;
}

bool navMeshInfo::can_move(int x, int y) const {
    const navVec2 point{x, y};
    // A set bit settles the answer; a clear one says nothing, so the polygons are asked.
    if (IsInWholeCell(point)) return true;
    const int block = BlockAt(point);
    // BlockAt knows nothing of the mesh, so a valid block can meet empty lists before a load or
    // after clear.
    if (block < 0 || pmap_.empty()) return false;
    for (const int polygon : pmap_[block]) {
        if (inPoly(point, nodes[polygon])) return true;
    }
    return false;
}

void navMeshInfo::clear() {
    vecs.clear();
    nodes.clear();
    pmap_.clear();
    // Left in place, old bits would keep answering true for a mesh that is gone.
    whole_cells_.clear();
}

bool navMeshInfo::inPoly(navVec2 p, const navNode& nnd) {
    // The box is more than a shortcut: when all corners are on one line, the edge test accepts
    // every point of that line, and the box limits it to the polygon's extent.
    if (nnd.vecs.size() < 3 || p.x < nnd.minx || p.x > nnd.maxx || p.y < nnd.miny || p.y > nnd.maxy)
        return false;
    navVec2 start = nnd.vecs.back();
    for (const navVec2 end : nnd.vecs) {
        // In the triangle (10,0), (10,10), (0,0), the edge from (10,10) to (0,0) gives 60 for
        // (2,8), which is outside, and 0 for (5,5), which is on the edge and counts as inside.
        if (NavUtil::CrossProduct(start, end, p) > 0) return false;
        start = end;
    }
    return true;
}

bool navMeshInfo::is_poly_in_poly(const navNode& cp, const navNode& nnd) {
    // Catches one shape lying wholly within the other, where no edges cross. The edge test below
    // catches shapes that cross without holding each other's corners.
    if (HasCornerIn(cp, nnd) || HasCornerIn(nnd, cp)) return true;
    const auto& a = cp.vecs;
    const auto& b = nnd.vecs;
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            if (GetIntersection(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
        }
    }
    return false;
}

bool navMeshInfo::GetIntersection(navVec2 a, navVec2 b, navVec2 c, navVec2 d) {
    // A repeated corner therefore lists the polygon in each block tried, which does not change
    // can_move's answers, as inPoly still decides there.
    if (c == d) return true;
    const navVec2 u = b - a;
    const navVec2 v = c - d;
    const int64_t divisor = u.y * v.x - u.x * v.y;
    // Parallel edges have no single crossing, and the divisions below would divide by zero.
    if (divisor == 0) return false;
    // For (0,0)-(10,0) and (5,-5)-(5,5) the divisor is 100 and the crossing is (500 / 100, 0) =
    // (5,0). Fractions are cut off toward zero.
    const navVec2 crossing{(u.x * v.x * (c.y - a.y) - c.x * u.x * v.y + a.x * u.y * v.x) / divisor,
                           (u.y * v.y * (c.x - a.x) - c.y * u.y * v.x + a.y * u.x * v.y) / -divisor};
    // The crossing is that of the endless lines, so it must also lie within the extent of both
    // edges.
    return NavRect::Around(std::array{a, b}).Contains(crossing) &&
           NavRect::Around(std::array{c, d}).Contains(crossing);
}

void navMeshInfo::CW(std::span<navVec2> nvs) {
    if (!IsCW(nvs)) Reverse(nvs);
}

}  // namespace game
