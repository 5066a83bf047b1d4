#pragma once

#include <memory>
#include <vector>

#include "game/units/nav/nav_mesh.h"
#include "game/units/nav/nav_polygon.h"

/// The path finder's triangle graph. There is one at a time, built from the unit mesh when a map loads.
namespace game::NavUtil {

using NavPolygons = std::vector<std::shared_ptr<NavPolygon>>;

/// Every triangle, at the position of its ID.
extern std::vector<NavTriangle> navList;
/// Per block of the map, the polygons on or beside it.
extern std::vector<NavPolygons> meshPolys;

/// Builds the graph, replacing the previous one.
void InitNavTriInfoFromNavMesh(const navMeshInfo& navData);
void Clear();
/// The first triangle, in mesh and fan order, that contains the point; null when there is none.
NavTriangle* GetClosestTriangle(Vector2i point);

/// Copies the mesh's polygons and lists them in `meshPolys`.
NavPolygons LoadNav(const navMeshInfo& navData);
/// Cuts the polygons into triangles and links the neighbours.
std::vector<NavTriangle> GetNavTriangleBaseInfo(const NavPolygons& polys);

}  // namespace game::NavUtil
