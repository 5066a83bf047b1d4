/*
 * Builds the triangle graph of the path finder and finds the triangle under a point. LoadNav
 * copies the polygons and lists them by block, then GetNavTriangleBaseInfo cuts them up, numbers
 * the triangles and links those with a common side. Both steps work on the same shared polygons,
 * so the child lists filled in the second are visible through meshPolys. A lookup goes from block
 * to polygon to triangle ID to navList.
 */
#include "game/units/nav/nav_graph.h"

#include <unordered_map>

namespace game::NavUtil {
namespace {

constexpr int64_t kBlock = navMeshInfo::BLOCK_SIZE;

int64_t BlocksRoundedUp(int64_t coordinate) {
    // With blocks of 20000, 40000 gives 2 and 40001 gives 3. A polygon that ends inside a block is
    // thus listed in the next one as well.
    return coordinate / kBlock + (coordinate % kBlock > 0 ? 1 : 0);
}

/// For each distinct side, in order of appearance, the IDs of the triangles that have it.
std::vector<std::vector<int>> GroupBySide(const std::vector<NavTriangle>& triangles) {
    std::vector<std::vector<int>> groups;
    std::unordered_map<std::string, size_t> group_of;
    for (const NavTriangle& triangle : triangles) {
        for (int side = 0; side < NavTriangle::kSides; ++side) {
            const auto [entry, is_new] =
                group_of.try_emplace(triangle.GetSide(side).ToString(), groups.size());
            if (is_new) groups.emplace_back();
            std::vector<int>& group = groups[entry->second];
            // Triangles come one after another, so a look at the last ID is enough to keep a
            // triangle from being listed twice.
            if (group.empty() || group.back() != triangle.ID) group.push_back(triangle.ID);
        }
    }
    return groups;
}

// Links one direction; the caller also passes the pair the other way round.
void Link(NavTriangle& from, const NavTriangle& to) {
    const int side = from.isNeighbor(to);
    const Vector2i step = from.Center - to.Center;
    from.SetNeighbor(side, to.ID);
    // The cost is the distance between the centres, rounded down: a step of (300,400) costs 500.
    from.SetNeighborGCost(side, Sqrt(step.x * step.x + step.y * step.y));
}

}  // namespace

std::vector<NavTriangle> navList;
std::vector<NavPolygons> meshPolys;

void InitNavTriInfoFromNavMesh(const navMeshInfo& navData) {
    navList = GetNavTriangleBaseInfo(LoadNav(navData));
}

void Clear() {
    navList.clear();
    meshPolys.clear();
}

NavTriangle* GetClosestTriangle(Vector2i point) {
    const int block = navMeshInfo::BlockAt(point);
    // Clear empties both lists, so an empty navList also guards the index into meshPolys.
    if (block < 0 || navList.empty()) return nullptr;
    for (const auto& polygon : meshPolys[block]) {
        for (const int id : polygon->childList) {
            if (navList[id].IsPointIn(point)) return &navList[id];
        }
    }
    return nullptr;
}

NavPolygons LoadNav(const navMeshInfo& navData) {
    meshPolys.assign(navMeshInfo::BLOCK_NUM2, {});
    NavPolygons polys;
    for (const navNode& node : navData.nodes) {
        polys.push_back(std::make_shared<NavPolygon>(NavPolygon{.ID = node.nodeID, .vertexs = node.vecs}));
        const NavRect box = node.bounds();
        navMeshInfo::ForEachBlock(
            {box.xMin / kBlock, BlocksRoundedUp(box.xMax), box.yMin / kBlock, BlocksRoundedUp(box.yMax)},
            [&](int64_t index, int64_t, int64_t) { meshPolys[index].push_back(polys.back()); });
    }
    return polys;
}

std::vector<NavTriangle> GetNavTriangleBaseInfo(const NavPolygons& polys) {
    std::vector<NavTriangle> triangles;
    for (const auto& polygon : polys) {
        polygon->childList.clear();
        for (NavTriangle& triangle : polygon->Splice2Trianles()) {
            // The ID must equal the position in the result, because lookups use it as an index
            // into navList.
            triangle.ID = static_cast<int>(triangles.size());
            polygon->childList.push_back(triangle.ID);
            triangles.push_back(triangle);
        }
    }
    // Linking waits until all triangles are numbered, as neighbours may come from different
    // polygons.
    for (const std::vector<int>& group : GroupBySide(triangles)) {
        for (const int from : group) {
            for (const int to : group) {
                if (from != to) Link(triangles[from], triangles[to]);
            }
        }
    }
    return triangles;
}

}  // namespace game::NavUtil
