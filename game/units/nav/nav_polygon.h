#pragma once

#include <optional>
#include <vector>

#include "game/units/nav/nav_triangle.h"

namespace game {

/// A mesh polygon as the path finder sees it: a fan of triangles.
struct NavPolygon {
    int vertexsNum() const { return static_cast<int>(vertexs.size()); }
    /// The fan around corner 0; empty for fewer than three corners.
    std::vector<NavTriangle> Splice2Trianles() const;
    bool IsCW() const { return IsClockwise(vertexs); }
    void CW();
    static int64_t multiply(Vector2i sp, Vector2i ep, Vector2i op) {
        return NavUtil::CrossProduct(sp - op, ep - op);
    }
    /// Whether the polygon is convex. Makes more than three corners clockwise on the way.
    bool IsTpolygon();
    std::optional<Line2D> GetSide(int index) const;
    /// The first three corners.
    std::string ToString() const;

    int ID = 0;  ///< Position in the mesh.
    std::vector<Vector2i> vertexs;
    std::vector<int> childList;  ///< The IDs of its triangles, in fan order.
};

}  // namespace game
