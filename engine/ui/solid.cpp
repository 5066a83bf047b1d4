/*
 * Fills the widget's area; without a bottom colour both ends take the widget's own, so the
 * gradient comes out flat.
 */
#include "engine/ui/solid.h"

#include "engine/ui/fields.h"
#include "engine/ui/painter.h"

namespace engine::ui {

void Solid::Paint(Painter& painter, float opacity) const {
    painter.PaintRect(area(), Faded(color(), opacity), Faded(bottom_.value_or(color()), opacity));
}

void Solid::Load(const Data& data) {
    Widget::Load(data);
    ReadOptional(data, "bottom_color", bottom_);
}

}  // namespace engine::ui
