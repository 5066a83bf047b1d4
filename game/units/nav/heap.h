#pragma once

#include <array>

#include "game/units/nav/nav_triangle.h"

namespace game {

/// The open set of a search: a min-heap on NavTriangle::C. Written by hand because the standard heap leaves
/// the order of equal keys to the library, and paths must be the same on every peer.
class Heap {
public:
    static constexpr int maxLength = 1000;

    int size() const { return current_; }
    void Clear() { current_ = 0; }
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
    void Swap(int firstIndex, int secIndex) { std::swap(list_[firstIndex], list_[secIndex]); }
    bool Less(int a, int b) const { return list_[a]->C < list_[b]->C; }

    std::array<NavTriangle*, maxLength> list_{};
    int current_ = 0;
};

}  // namespace game
