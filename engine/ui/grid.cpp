/*
 * Places the active children row by row, shifted so that the chosen landmark of their positions
 * falls on the object's origin.
 */
#include "engine/ui/grid.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/fields.h"

namespace engine::ui {

void Grid::Reposition() {
    std::vector<Ref<Object>> children = object().children();
    std::erase_if(children, [](const Ref<Object>& child) { return !child->active(); });
    const int count = static_cast<int>(children.size());
    // With no children per_row would be 0, and the divisions below would fail.
    if (count == 0) return;

    const int per_row = columns > 0 ? std::min(columns, count) : count;
    const Vec2 span = Vec2(per_row - 1, (count - 1) / per_row) * cell;
    const Vec2 origin = PivotOffset(pivot);
    // Five children in 3 columns of 100 by 100 span 200 by 100; an origin of (0.5, 0.5) puts the
    // first at (-100, 50) and the last at (0, -50).
    const Vec2 first(-span.x * origin.x, span.y * (1 - origin.y));
    for (int i = 0; i < count; ++i) {
        const Vec2 position = first + Vec2(i % per_row, -(i / per_row)) * cell;
        children[i]->SetLocalPosition({position, children[i]->local_position().z});
    }
}

void Grid::Load(const Data& data) {
    data.Read("cell", cell);
    data.Read("columns", columns);
    ReadPivot(data, "pivot", pivot);
}

}  // namespace engine::ui
