/*
 * Holds what the search and the corner pulling need from one triangle: tests for points and shared
 * sides, the links to its neighbours, and the costs of the running search. Links and link costs
 * last from search to search, while InitAStarBefore clears the rest, apart from astar_state, which
 * the caller sets.
 */
#include "game/units/nav/nav_triangle.h"

#include <algorithm>
#include <cstdlib>

namespace game {
namespace {

bool IsSide(int index) { return index >= 0 && index < NavTriangle::kSides; }

}  // namespace

NavTriangle::NavTriangle(Vector2i pa, Vector2i pb, Vector2i pc)
    : PointA(pa),
      PointB(pb),
      PointC(pc),
      vecPoints{pa, pb, pc},
      AB{pa, pb},
      BC{pb, pc},
      CA{pc, pa},
      Center((((pa + pb) / 2 + (pb + pc) / 2) / 2 + (pc + pa) / 2) / 2) {
    // The box comes from vecPoints, so corners changed later need another call before IsPointIn.
    CalcCollider();
}

bool NavTriangle::IsPointIn(Vector2i pt) const {
    if (!colliderRect.Contains(pt)) return false;
    bool inside = true;
    for (int i = 0; i < kSides; ++i) {
        const PointSide side = GetSide(i).ClassifyPoint(pt);
        // A hit on a later side's line outweighs a LEFT_SIDE found earlier, so the loop can't stop
        // at the first LEFT_SIDE.
        if (side == PointSide::ON_LINE) return true;
        if (side == PointSide::LEFT_SIDE) inside = false;
    }
    return inside;
}

Line2D NavTriangle::GetSide(int sideIndex) const {
    if (sideIndex == 1) return BC;
    return sideIndex == 2 ? CA : AB;
}

int NavTriangle::isNeighbor(const NavTriangle& triNext) const {
    for (int mine = 0; mine < kSides; ++mine) {
        for (int theirs = 0; theirs < kSides; ++theirs) {
            if (GetSide(mine).Equals(triNext.GetSide(theirs))) return mine;
        }
    }
    return kNone;
}

void NavTriangle::SetNeighbor(int sideID, int instanceID) {
    if (IsSide(sideID)) neighborList[sideID] = instanceID;
}

int NavTriangle::GetWallIndex(int neighborID) const {
    const auto found = std::ranges::find(neighborList, neighborID);
    // Empty slots hold kNone too, so a search for kNone would otherwise return the first side
    // without a neighbour.
    if (neighborID == kNone || found == neighborList.end()) return kNone;
    return static_cast<int>(found - neighborList.begin());
}

int64_t NavTriangle::GetNeighborGCost(int index) const { return IsSide(index) ? gCost[index] : kNone; }

void NavTriangle::SetNeighborGCost(int index, int64_t value) {
    if (IsSide(index)) gCost[index] = value;
}

void NavTriangle::InitAStarBefore() {
    in_Line = out_Line = kNone;
    G = H = C = 0;
    parent = nullptr;
}

void NavTriangle::SetOutLine(int instanceID) {
    // An ID that is no neighbour leaves the old side in place.
    if (const int side = GetWallIndex(instanceID); side != kNone) out_Line = side;
}

void NavTriangle::SetInLine(int instanceID) {
    if (const int side = GetWallIndex(instanceID); side != kNone) in_Line = side;
}

void NavTriangle::SetGValue(int64_t value) {
    G = value;
    C = G + H;
}

void NavTriangle::CalcHeuristic(const NavTriangle& endCell) {
    // Manhattan distance between the centres: (0, 0) and (3, 4) give 7.
    H = std::abs(Center.x - endCell.Center.x) + std::abs(Center.y - endCell.Center.y);
    C = G + H;
}

int NavTriangle::CompareTo(const NavTriangle& other) const {
    const int64_t difference = (G + H) - (other.G + other.H);
    // The comparison yields the sign without narrowing the 64-bit difference: costs 5 and 8 give 0
    // - 1 = -1.
    return (difference > 0) - (difference < 0);
}

}  // namespace game
