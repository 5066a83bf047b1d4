#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

/// Groups what is at and below its object: orders it, fades it and, given a size, clips it.
class Panel : public Component {
public:
    static constexpr std::string_view kTypeName = "Panel";

    /// Higher is in front, among all panels, however they nest. With none it keeps its place in the panel
    /// above.
    std::optional<int> depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

    bool clips() const { return size_.has_value(); }
    /// Of the clip rectangle, or of the screen when there is none.
    Vec2 size() const;
    Vec2 clip_center() const { return center_; }
    void SetClip(Vec2 center, Vec2 size);
    /// Shifts the clip rectangle. Scrolling moves the object one way and this the other.
    Vec2 clip_offset() const { return offset_; }
    void SetClipOffset(Vec2 offset) { offset_ = offset; }
    /// Over how many units the content fades out inside the edges.
    Vec2 softness() const { return softness_; }
    void SetSoftness(Vec2 softness) { softness_ = softness; }
    /// The clip rectangle with its offset, in the object's space.
    Rect window() const { return Rect::Around(center_ + offset_, size()); }

    void Load(const Data& data) override;
    bool SetProperty(std::string_view name, const Vec4& value) override;

private:
    std::optional<int> depth_;
    float alpha_ = 1;
    std::optional<Vec2> size_;
    Vec2 center_;
    Vec2 offset_;
    Vec2 softness_;
};

}  // namespace engine::ui
