/*
 * Answers a path query in two stages. BuildPath runs A* over the triangle graph and follows the
 * parent links back into a corridor; GetTargetWayPoints then marks the side by which each triangle
 * is left and pulls a line through those sides to find the next point to walk to. Costs, parents
 * and exit sides live in the triangles themselves, so the corridor must be used before another
 * search overwrites them.
 */
#include "game/units/nav/path_search.h"

#include <algorithm>

#include "game/units/nav/heap.h"
#include "game/units/nav/nav_graph.h"

namespace game::NavUtil {
namespace {

using enum NavTriangle::SearchState;

// Clears what an earlier search left, parent included, so callers set the parent and costs
// afterwards. The ID goes on modlist_ so that BuildPath can reset the state at the end.
void Touch(NavTriangle& triangle) {
    triangle.InitAStarBefore();
    triangle.astar_state = kOpen;
    modlist_.push_back(triangle.ID);
}

void Expand(NavTriangle& from, const NavTriangle& goal) {
    for (int side = 0; side < NavTriangle::kSides; ++side) {
        if (from.GetNeighbor(side) == NavTriangle::kNone) continue;
        NavTriangle& next = navList[from.GetNeighbor(side)];
        const int64_t cost = from.G + from.GetNeighborGCost(side);
        if (next.astar_state == kUntouched) {
            Touch(next);
            next.parent = &from;
            next.CalcHeuristic(goal);
            next.SetGValue(cost);
            // Goes in after both costs are set, since the heap orders its entries by them.
            openHeap_.Add(next);
        } else if (next.astar_state == kOpen && cost < next.G) {
            // A cheaper way to an open triangle replaces its parent and G; H depends on the goal
            // alone and stays. Closed triangles are not opened again.
            next.parent = &from;
            next.SetGValue(cost);
            // The cost changed while the triangle was in the heap, so the order has to be restored
            // before the next removal.
            openHeap_.SortAll();
        }
    }
}

Line2D ExitOf(const NavTriangle& triangle) { return triangle.GetSide(triangle.GetOutLine()); }

}  // namespace

std::optional<std::vector<int>> GetPathFromNavMesh(int x1, int y1, int x2, int y2) {
    const Vector2i start{x1, y1};
    const Vector2i end{x2, y2};
    NavTriangle* const start_cell = GetClosestTriangle(start);
    const NavTriangle* const end_cell = GetClosestTriangle(end);
    if (!start_cell || !end_cell) return std::nullopt;

    std::vector<int> path;
    // The result is four numbers, or two when the start already is the target.
    for (const Vector2i point : GetTargetWayPoints(BuildPath(*start_cell, *end_cell), start, end)) {
        path.push_back(static_cast<int>(point.x));
        path.push_back(static_cast<int>(point.y));
    }
    return path;
}

Corridor BuildPath(NavTriangle& startCell, const NavTriangle& endCell) {
    modlist_.clear();
    openHeap_.Clear();
    Touch(startCell);
    openHeap_.Add(startCell);

    currentStep = 0;
    lastid_ = NavTriangle::kNone;
    while (openHeap_.size() > 0 && currentStep < maxSearchStep) {
        NavTriangle& cell = openHeap_.RemoveHeap(0);
        cell.astar_state = kClosed;
        lastid_ = cell.ID;
        // The goal counts as reached when it leaves the heap, not when it is first seen, so a
        // cheaper parent can still replace the first one. This comes before the step count, so the
        // goal itself uses up no step.
        if (&cell == &endCell) break;
        Expand(cell, endCell);
        ++currentStep;
    }
    // Resets the state alone. The parents must survive for the walk back below.
    for (const int id : modlist_) navList[id].astar_state = kUntouched;

    Corridor corridor;
    if (lastid_ == NavTriangle::kNone) return corridor;
    // The walk ends at the start triangle, whose parent Touch has set to null.
    for (NavTriangle* cell = &navList[lastid_]; cell; cell = cell->parent) corridor.push_back(cell);
    std::ranges::reverse(corridor);
    return corridor;
}

std::vector<Vector2i> GetTargetWayPoints(const Corridor& list, Vector2i starPoint, Vector2i endPoint) {
    if (list.empty()) return {};
    finalPath.clear();
    // The last triangle gets no exit side; GetFurthestWayPoint uses the target in its place.
    for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->SetOutLine(list[i + 1]->ID);
    finalPath.push_back(starPoint);
    if (list.size() == 1) {
        finalPath.push_back(endPoint);
        return finalPath;
    }
    way = {starPoint, list.front()};
    // A search that stopped short ends in a triangle without the end point, so the path heads for
    // that triangle's centre instead.
    const Vector2i target = list.back()->IsPointIn(endPoint) ? endPoint : list.back()->Center;
    if (starPoint != target) {
        way = GetFurthestWayPoint(way, list, target);
        finalPath.push_back(way.GetPoint());
    }
    return finalPath;
}

WayPoint GetFurthestWayPoint(const WayPoint& from, const Corridor& list, Vector2i endPoint) {
    // The cone of sight from the apex runs between A and B. Each portal narrows it, until one falls outside.
    const Vector2i apex = from.GetPoint();
    NavTriangle* const start = from.GetTriangle();
    const Line2D first = ExitOf(*start);
    WayPoint a{first.startPoint, start};
    WayPoint b{first.endPoint, start};
    lastLineA = {apex, a.m_cPoint};
    lastLineB = {apex, b.m_cPoint};

    // The start's own exit side has already opened the cone, so the test begins one triangle
    // later.
    const auto own = std::ranges::find(list, start);
    for (auto cell = own == list.end() ? list.begin() : own + 1; cell != list.end(); ++cell) {
        // The target acts as a portal of zero width. It meets the same tests as a real side, and
        // if both edges let it through, the loop ends and it is returned.
        const Line2D portal = cell + 1 == list.end() ? Line2D{endPoint, endPoint} : ExitOf(**cell);
        testPntA = portal.startPoint;
        testPntB = portal.endPoint;
        // Portals in a row often turn about one shared corner; an end that has not moved needs no
        // test.
        if (a.m_cPoint != testPntA) {
            // End A has crossed edge B, so nothing beyond is in direct sight and the path must
            // bend at corner b.
            if (lastLineB.ClassifyPoint(testPntA) == PointSide::RIGHT_SIDE) return b;
            // An end to the left of edge A would widen the cone, so the old edge stays.
            if (lastLineA.ClassifyPoint(testPntA) != PointSide::LEFT_SIDE) {
                a = {testPntA, *cell};
                lastLineA.endPoint = testPntA;
            }
        }
        if (b.m_cPoint != testPntB) {
            if (lastLineA.ClassifyPoint(testPntB) == PointSide::LEFT_SIDE) return a;
            if (lastLineB.ClassifyPoint(testPntB) != PointSide::RIGHT_SIDE) {
                b = {testPntB, *cell};
                lastLineB = {apex, testPntB};
            }
        }
    }
    return {endPoint, list.back()};
}

NavTriangle* GetHashMinValue(const std::map<int, NavTriangle*>& set) {
    NavTriangle* best = nullptr;
    for (const auto& [key, triangle] : set) {
        // The strict comparison lets the lowest key win a tie. The map must hold no null pointers.
        if (!best || triangle->CompareTo(*best) < 0) best = triangle;
    }
    return best;
}

}  // namespace game::NavUtil
