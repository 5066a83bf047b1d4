/*
 * Works out pointer shapes on each call, so a shape without a size of its own follows the object's
 * area.
 */
#include "engine/ui/hit_area.h"

#include "engine/ui/fields.h"
#include "engine/ui/widget.h"

namespace engine::ui {

Rect HitBox::bounds() const {
    // An explicit size ignores the padding, and its centre defaults to the object's origin, not to
    // the middle of the area.
    if (size_) return Rect::Around(center_.value_or(Vec2()), *size_);
    const Rect area = AreaOf(object()).value_or(Rect());
    return Rect::Around(center_.value_or(area.center()), area.size() + 2.0f * padding_);
}

void HitBox::Load(const Data& data) {
    ReadOptional(data, "center", center_);
    ReadOptional(data, "size", size_);
    data.Read("padding", padding_);
}

float HitCircle::radius() const {
    return radius_ ? *radius_ : AreaOf(object()).value_or(Rect()).size().x / 2;
}

void HitCircle::Load(const Data& data) {
    data.Read("center", center_);
    ReadOptional(data, "radius", radius_);
}

}  // namespace engine::ui
