#include "game/units/nav/path_search.h"

#include <algorithm>

#include "game/units/nav/heap.h"
#include "game/units/nav/nav_graph.h"

namespace game::NavUtil {
namespace {

using enum NavTriangle::SearchState;

// Kept between searches, so that a search allocates nothing but its result.
Heap openHeap_;
std::vector<int> modlist_;  ///< The IDs of the triangles that the search has touched.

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
            openHeap_.Add(next);
        } else if (next.astar_state == kOpen && cost < next.G) {
            next.parent = &from;
            next.SetGValue(cost);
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

    NavTriangle* last = nullptr;
    for (int step = 0; step < maxSearchStep && openHeap_.size() > 0; ++step) {
        last = &openHeap_.RemoveHeap(0);
        last->astar_state = kClosed;
        if (last == &endCell) break;
        Expand(*last, endCell);
    }
    for (const int id : modlist_) navList[id].astar_state = kUntouched;

    Corridor corridor;
    for (; last; last = last->parent) corridor.push_back(last);
    std::ranges::reverse(corridor);
    return corridor;
}

std::vector<Vector2i> GetTargetWayPoints(const Corridor& list, Vector2i starPoint, Vector2i endPoint) {
    if (list.empty()) return {};
    if (list.size() == 1) return {starPoint, endPoint};

    for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->SetOutLine(list[i + 1]->ID);
    const Vector2i target = list.back()->IsPointIn(endPoint) ? endPoint : list.back()->Center;
    if (starPoint == target) return {starPoint};
    return {starPoint, GetFurthestWayPoint({starPoint, list.front()}, list, target).GetPoint()};
}

WayPoint GetFurthestWayPoint(const WayPoint& way, const Corridor& list, Vector2i endPoint) {
    // The cone of sight from `way` runs between `a` and `b`. Each portal narrows it, until one falls outside.
    const Line2D first = ExitOf(*way.GetTriangle());
    WayPoint a{first.startPoint, way.GetTriangle()};
    WayPoint b{first.endPoint, way.GetTriangle()};
    const auto side_of = [&](const WayPoint& edge, Vector2i point) {
        return Line2D{way.GetPoint(), edge.GetPoint()}.ClassifyPoint(point);
    };

    const auto own = std::ranges::find(list, way.GetTriangle());
    for (auto cell = own == list.end() ? list.begin() : own + 1; cell != list.end(); ++cell) {
        const auto [next_a, next_b] = cell + 1 == list.end() ? Line2D{endPoint, endPoint} : ExitOf(**cell);
        if (next_a != a.GetPoint()) {
            if (side_of(b, next_a) == PointSide::RIGHT_SIDE) return b;
            if (side_of(a, next_a) != PointSide::LEFT_SIDE) a = {next_a, *cell};
        }
        if (next_b != b.GetPoint()) {
            if (side_of(a, next_b) == PointSide::LEFT_SIDE) return a;
            if (side_of(b, next_b) != PointSide::RIGHT_SIDE) b = {next_b, *cell};
        }
    }
    return {endPoint, list.back()};
}

NavTriangle* GetHashMinValue(const std::map<int, NavTriangle*>& set) {
    NavTriangle* best = nullptr;
    for (const auto& [key, triangle] : set) {
        if (!best || triangle->CompareTo(*best) < 0) best = triangle;
    }
    return best;
}

}  // namespace game::NavUtil
