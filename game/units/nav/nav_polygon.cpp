/*
 * Prepares mesh polygons for the path finder: splits them into triangles, turns their corners
 * clockwise and tests them for convexity.
 */
#include "game/units/nav/nav_polygon.h"

#include <algorithm>

namespace game {

std::vector<NavTriangle> NavPolygon::Splice2Trianles() const {
    std::vector<NavTriangle> fan;
    // Five corners give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 1; i + 1 < vertexsNum(); ++i) fan.emplace_back(vertexs[0], vertexs[i], vertexs[i + 1]);
    return fan;
}

void NavPolygon::CW() {
    if (!IsCW()) std::ranges::reverse(vertexs);
}

bool NavPolygon::IsTpolygon() {
    const int count = vertexsNum();
    if (count <= 3) return true;
    // The sign test below has a fixed meaning for one winding, so the order is settled first.
    CW();
    for (int k = 0; k < count; ++k) {
        if (multiply(vertexs[(k + count - 1) % count], vertexs[(k + 1) % count], vertexs[k]) > 0)
            return false;
    }
    return true;
}

std::optional<Line2D> NavPolygon::GetSide(int index) const {
    if (index < 0 || index >= vertexsNum()) return std::nullopt;
    // The modulo closes the ring: side 3 of a square runs from corner 3 to corner 0.
    return Line2D{vertexs[index], vertexs[(index + 1) % vertexsNum()]};
}

std::string NavPolygon::ToString() const {
    std::string text;
    for (int i = 0; i < std::min(vertexsNum(), 3); ++i) text += (i == 0 ? "" : " , ") + vertexs[i].ToString();
    return text;
}

}  // namespace game
