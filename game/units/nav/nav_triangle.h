#pragma once

#include <array>

#include "game/units/nav/nav_geometry.h"

namespace game {

/// A node of the path finder's graph. Side 0 is AB, side 1 is BC, side 2 is CA.
struct NavTriangle {
    static constexpr int kSides = 3;
    /// No neighbour, no side or no cost.
    static constexpr int kNone = -1;
    enum class SearchState { kUntouched, kOpen, kClosed };

    NavTriangle() = default;
    NavTriangle(Vector2i pa, Vector2i pb, Vector2i pc);

    void CalcCollider() { colliderRect = NavRect::Around(vecPoints); }
    /// A point in the bounding box that lies on the line through a side counts as inside.
    bool IsPointIn(Vector2i pt) const;
    /// Any index but 1 and 2 gives side 0.
    Line2D GetSide(int sideIndex) const;

    /// The first side shared with `triNext`, or kNone.
    int isNeighbor(const NavTriangle& triNext) const;
    int GetNeighbor(int index) const { return neighborList.at(index); }
    void SetNeighbor(int sideID, int instanceID);
    /// The side that leads to that neighbour, or kNone.
    int GetWallIndex(int neighborID) const;
    int64_t GetNeighborGCost(int index) const;
    void SetNeighborGCost(int index, int64_t value);

    void InitAStarBefore();
    void SetOutLine(int instanceID);
    void SetInLine(int instanceID);
    int GetOutLine() const { return out_Line; }
    int GetInLine() const { return in_Line; }
    void SetGValue(int64_t value);
    void CalcHeuristic(const NavTriangle& endCell);
    int64_t GetGValue() const { return G; }
    int64_t GetHCost() const { return H; }
    int64_t GetCost() const { return C; }
    /// -1, 0 or 1, by G + H.
    int CompareTo(const NavTriangle& other) const;

    int ID = 0;  ///< Position in NavUtil::navList.
    // The corners, in the polygon's order, by name and in turn.
    Vector2i PointA;
    Vector2i PointB;
    Vector2i PointC;
    std::array<Vector2i, kSides> vecPoints;
    Line2D AB;  ///< Side 0.
    Line2D BC;  ///< Side 1.
    Line2D CA;  ///< Side 2.
    NavRect colliderRect;
    Vector2i Center;  ///< Weights the corners 3/8, 1/4, 3/8.
    std::array<int, kSides> neighborList{kNone, kNone, kNone};
    std::array<int64_t, kSides> gCost{kNone, kNone, kNone};

    // Left by the last search that touched this triangle.
    int64_t G = 0;  ///< Cost from the start.
    int64_t H = 0;  ///< Estimate to the goal.
    int64_t C = 0;  ///< G + H.
    NavTriangle* parent = nullptr;
    int in_Line = 0;
    int out_Line = 0;
    SearchState astar_state = SearchState::kUntouched;
};

}  // namespace game
