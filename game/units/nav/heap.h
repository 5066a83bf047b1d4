#pragma once

#include <array>

#include "game/units/nav/nav_triangle.h"

namespace game {

/// The open set of a search: a min-heap on NavTriangle::C. Written by hand because the standard heap leaves
/// the order of equal keys to the library, and paths must be the same on every peer.
class Heap {
public:
    static constexpr int maxLength = 1000;

    int size() const { return current; }
    void Clear() { current = 0; }
    /// A full heap drops the triangle.
    void Add(NavTriangle& nt);
    NavTriangle& RemoveHeap(int index);
    /// The position of the triangle, or -1.
    int GetIndex(const NavTriangle& t) const;
    /// Restores the order after keys have changed.
    void SortAll();

private:
    void AdjustTop(int pos);
    void AdjustDown(int index);
    void Swap(int firstIndex, int secIndex) { std::swap(list[firstIndex], list[secIndex]); }
    bool Less(int a, int b) const { return list[a]->C < list[b]->C; }

    std::array<NavTriangle*, maxLength> list{};
    int current = 0;
};

}  // namespace game
