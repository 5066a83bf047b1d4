/*
 * Converts between pixels and interface units, and draws the widgets below the running roots. Both
 * conversions rest on one scale taken from the screen's height, so a wider screen shows more units
 * across. Paint walks the ordered list from Stacking, which knows a root only once OnCreate has
 * added it.
 */
#include "engine/ui/root.h"

#include "engine/core/screen.h"
#include "engine/ui/painter.h"
#include "engine/ui/pointers.h"
#include "engine/ui/stacking.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

constexpr float kFaintestVisible = 1.0f / 255;
/// How far an outline or a shadow may reach beyond its widget.
constexpr float kOverhang = 16;

bool IsInView(const Widget& widget, const Rect& view) {
    // Shrinking by a negative amount grows the area, so a widget just off the edge is still
    // painted when its shadow reaches in.
    const Rect area = ToInterface(widget.object(), widget.area());
    return !area.empty() && !view.empty() && !area.Shrunk(Vec2(-kOverhang)).Intersection(view).empty();
}

}  // namespace

// A screen of 2560 by 1440 pixels gives 2560 * 1080 / 1440 = 1920 units across.
Vec2 Root::size() { return {static_cast<float>(Screen::width() * kHeight) / Screen::size().y, kHeight}; }

float Root::pixels_per_unit() { return Screen::size().y / kHeight; }

Vec2 Root::ScreenToInterface(Vec2 pixel) { return (pixel - Screen::size() / 2.0f) / pixels_per_unit(); }

Vec2 Root::InterfaceToScreen(Vec2 point) { return point * pixels_per_unit() + Screen::size() / 2.0f; }

void Root::Paint(Painter& painter, const std::function<bool(const Root&)>& which) {
    const Rect screen = Rect::Around({0, 0}, size());
    for (const Placed<Widget>& placed : Stacking::Current().Widgets(which)) {
        const Widget& widget = *placed.component;
        if (placed.opacity < kFaintestVisible || !IsInView(widget, placed.clip ? placed.clip->area : screen))
            continue;
        painter.SetClip(placed.clip);
        painter.SetTransform(widget.object().local_to_world());
        painter.PaintWidget(widget, placed.opacity);
    }
}

void Painter::PaintWidget(const Widget& widget, float opacity) { widget.Paint(*this, opacity); }

void Root::OnCreate() {
    Stacking::Current().AddRoot(*this);
    Pointers::Current();
}

}  // namespace engine::ui
