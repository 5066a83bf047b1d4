#include "game/units/nav/heap.h"

namespace game {

void Heap::Add(NavTriangle& nt) {
    if (current_ == maxLength) return;
    list_[current_] = &nt;
    AdjustTop(current_++);
}

NavTriangle& Heap::RemoveHeap(int index) {
    NavTriangle& taken = *list_[index];
    Swap(index, --current_);
    AdjustDown(index);
    return taken;
}

int Heap::GetIndex(const NavTriangle& t) const {
    for (int i = 0; i < current_; ++i) {
        if (list_[i] == &t) return i;
    }
    return -1;
}

void Heap::SortAll() {
    for (int k = (current_ - 1) / 2; k >= 0; --k) AdjustDown(k);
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
    while (2 * index + 1 < current_) {
        int child = 2 * index + 1;
        if (child + 1 < current_ && Less(child + 1, child)) ++child;
        if (!Less(child, index)) return;
        Swap(child, index);
        index = child;
    }
}

}  // namespace game
