#pragma once

#include <map>
#include <optional>
#include <vector>

#include "game/units/nav/heap.h"
#include "game/units/nav/nav_triangle.h"

namespace game {

/// A point of a path and the triangle it belongs to.
struct WayPoint {
    Vector2i GetPoint() const { return m_cPoint; }
    NavTriangle* GetTriangle() const { return m_cTriangle; }
    void Clear() { *this = {}; }

    Vector2i m_cPoint;
    NavTriangle* m_cTriangle = nullptr;
};

/// Path queries on the graph of nav_graph.h. They write to its triangles: one query at a time.
namespace NavUtil {

/// Neighbouring triangles, the start first.
using Corridor = std::vector<NavTriangle*>;

/// The most triangles that one search expands.
inline constexpr int maxSearchStep = 30;

// The state of the one search that runs at a time, kept from search to search so that a search allocates
// nothing but its result.
inline std::vector<int> modlist_;  ///< The IDs of the triangles that the search has touched.
inline Heap openHeap_;
inline int currentStep = 0;  ///< Triangles expanded so far.
inline int lastid_ = -1;     ///< The ID of the triangle expanded last.
inline std::vector<Vector2i> finalPath;
inline WayPoint way;  ///< Where the corner pulling stands.
/// The two edges of the cone of sight while the corners are pulled.
inline Line2D lastLineA;
inline Line2D lastLineB;
/// The ends of the corridor's side under test.
inline Vector2i testPntA;
inline Vector2i testPntB;

/// x and y of the start, then of the next point to walk to. None when either end is off the mesh.
std::optional<std::vector<int>> GetPathFromNavMesh(int x1, int y1, int x2, int y2);

/// A*. When the goal is out of reach or too far, the corridor ends at the triangle expanded last.
Corridor BuildPath(NavTriangle& startCell, const NavTriangle& endCell);
/// The start, then the first corner to steer for, or the target when it is in sight. Empty without a
/// corridor.
std::vector<Vector2i> GetTargetWayPoints(const Corridor& list, Vector2i starPoint, Vector2i endPoint);
/// The furthest point of the corridor in sight from `way`. The corridor's exit sides must be set.
WayPoint GetFurthestWayPoint(const WayPoint& from, const Corridor& list, Vector2i endPoint);
/// The first triangle with the smallest G + H; null for an empty set.
NavTriangle* GetHashMinValue(const std::map<int, NavTriangle*>& set);

}  // namespace NavUtil
}  // namespace game
