/*
 * Reads landmarks by name and edges in their short or long form, so that components share one
 * spelling of each.
 */
#include "engine/ui/fields.h"

namespace engine::ui {

void ReadPivot(const Data& data, std::string_view key, Pivot& pivot) {
    data.Read(key, pivot,
              {{"top_left", Pivot::kTopLeft},
               {"top", Pivot::kTop},
               {"top_right", Pivot::kTopRight},
               {"left", Pivot::kLeft},
               {"center", Pivot::kCenter},
               {"right", Pivot::kRight},
               {"bottom_left", Pivot::kBottomLeft},
               {"bottom", Pivot::kBottom},
               {"bottom_right", Pivot::kBottomRight}});
}

Edges ReadEdges(const Data& data) {
    // A pair needs its own case because each number serves two opposite sides: [8, 4] gives left
    // 8, top 4, right 8, bottom 4.
    if (data.IsArray() && data.size() == 2) {
        const Vec2 pair = data.As<Vec2>();
        return {pair.x, pair.y, pair.x, pair.y};
    }
    const Vec4 sides = data.Or(Vec4(0));
    return {sides[0], sides[1], sides[2], sides[3]};
}

}  // namespace engine::ui
