/*
 * Holds the size, pivot, colour and alpha that widgets share, and derives their area from them.
 * The setters for size, pivot and colour call Restyle only on a real change, so repeating a value
 * costs nothing further. The free functions treat an object by whether it carries a widget or a
 * panel.
 */
#include "engine/ui/widget.h"

#include <atomic>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/fields.h"
#include "engine/ui/panel.h"

namespace engine::ui {
namespace {

/// Forgives the error that sums of floats pick up.
int RoundUp(float units) { return static_cast<int>(std::ceil(units - 0.01f)); }

}  // namespace

std::uint64_t Widget::Look::Next() {
    // Counting starts at 1, so 0 is not handed out. Relaxed order is enough, since the callers
    // need distinct numbers and no other memory is published with them.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Widget::SetSize(Vec2 size) {
    size = glm::max(size, 0.0f);
    if (size != size_) Restyle();
    size_ = size;
}

void Widget::SetPivot(Pivot pivot) {
    if (pivot != pivot_) Restyle();
    pivot_ = pivot;
}

void Widget::SetColor(Color color) {
    if (color != color_) Restyle();
    color_ = color;
}

int Widget::width() const { return RoundUp(size().x); }

int Widget::height() const { return RoundUp(size().y); }

Rect Widget::area() const {
    const Vec2 extent = size();
    // The pivot is the local origin: an offset of 0.5 on both axes and a size of 100 by 40 give
    // corners at -50, -20 and 50, 20.
    const Vec2 corner = -extent * PivotOffset(pivot_);
    return {corner, corner + extent};
}

void Widget::Load(const Data& data) {
    // Unconditional, because several fields below are written directly and bypass their setters.
    Restyle();
    if (const Data size = data["size"]) SetSize(size.As<Vec2>());
    ReadPivot(data, "pivot", pivot_);
    data.Read("color", color_);
    data.Read("alpha", alpha_);
    ReadOptional(data, "depth", depth_);
}

bool Widget::SetProperty(std::string_view name, const Vec4& value) {
    if (name == "alpha") {
        SetAlpha(value.x);
    } else if (name == "color") {
        SetColor({value.r, value.g, value.b, value.a});
    } else if (name == "width") {
        SetWidth(value.x);
    } else if (name == "height") {
        SetHeight(value.x);
    } else {
        return false;
    }
    return true;
}

std::optional<Rect> AreaOf(const Object& object) {
    if (const Ref<Widget> widget = object.GetComponent<Widget>()) return widget->area();
    if (const Ref<Panel> panel = object.GetComponent<Panel>(); panel && panel->clips())
        return panel->window();
    return std::nullopt;
}

Rect ToInterface(const Object& object, const Rect& area) {
    return Transformed(object.local_to_world(), area);
}

void SetAlpha(Object& object, float alpha) {
    const Ref<Widget> widget = object.GetComponent<Widget>();
    // A panel takes precedence over a widget on the same object. With neither present, a panel is
    // added to hold the alpha.
    if (widget && !object.GetComponent<Panel>()) return widget->SetAlpha(alpha);
    object.GetOrAddComponent<Panel>().SetAlpha(alpha);
}

}  // namespace engine::ui
