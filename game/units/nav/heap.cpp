/*
 * Keeps the triangles in a binary heap laid out in an array, where the children of position i are
 * at 2i + 1 and 2i + 2.
 */
#include "game/units/nav/heap.h"

namespace game {

void Heap::Add(NavTriangle& nt) {
    if (current == maxLength) return;
    list[current] = &nt;
    AdjustTop(current++);
}

NavTriangle& Heap::RemoveHeap(int index) {
    NavTriangle& taken = *list[index];
    // Shrinking first leaves the taken triangle just past the end, out of AdjustDown's reach.
    Swap(index, --current);
    AdjustDown(index);
    return taken;
}

int Heap::GetIndex(const NavTriangle& t) const {
    for (int i = 0; i < current; ++i) {
        if (list[i] == &t) return i;
    }
    return -1;
}

void Heap::SortAll() {
    for (int k = (current - 1) / 2; k >= 0; --k) AdjustDown(k);
}

void Heap::AdjustTop(int pos) {
    while (pos > 0) {
        const int parent = (pos - 1) / 2;
        if (!Less(pos, parent)) return;
        Swap(pos, parent);
        pos = parent;
    }
}

void Heap::AdjustDown(int index) {
    while (2 * index + 1 < current) {
        int child = 2 * index + 1;
        // On a tie the left child is kept, so equal keys move the same way everywhere.
        if (child + 1 < current && Less(child + 1, child)) ++child;
        if (!Less(child, index)) return;
        Swap(child, index);
        index = child;
    }
}

}  // namespace game
