/*
 * Holds the clip, fade and depth settings of a panel, which reports the screen's size until it has
 * one of its own.
 */
#include "engine/ui/panel.h"

#include "engine/ui/fields.h"
#include "engine/ui/root.h"

namespace engine::ui {

Vec2 Panel::size() const { return size_.value_or(Root::size()); }

void Panel::SetClip(Vec2 center, Vec2 size) {
    center_ = center;
    // Having a size is what turns clipping on; a negative one becomes 0.
    size_ = glm::max(size, 0.0f);
}

void Panel::Load(const Data& data) {
    ReadOptional(data, "depth", depth_);
    data.Read("alpha", alpha_);
    ReadOptional(data, "size", size_);
    data.Read("center", center_);
    data.Read("softness", softness_);
}

bool Panel::SetProperty(std::string_view name, const Vec4& value) {
    if (name != "alpha") return false;
    SetAlpha(value.x);
    return true;
}

}  // namespace engine::ui
