#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

/// Where an object takes the pointer. The frontmost one wins, whether or not anything listens to it and
/// however faint it is. SetEnabled switches it off and on.
class HitArea : public Component {
public:
    /// The box round the shape, in the object's space.
    virtual Rect bounds() const = 0;
    virtual bool Contains(Vec2 local_point) const {
        return !bounds().empty() && bounds().Contains(local_point);
    }
};

/// Until it is given a size, it covers the object's widget.
class HitBox : public HitArea {
public:
    static constexpr std::string_view kTypeName = "HitBox";

    Vec2 center() const { return bounds().center(); }
    void SetCenter(Vec2 center) { center_ = center; }
    Vec2 size() const { return bounds().size(); }
    void SetSize(Vec2 size) { size_ = size; }

    Rect bounds() const override;
    void Load(const Data& data) override;

private:
    std::optional<Vec2> center_;
    std::optional<Vec2> size_;
    Vec2 padding_;
};

/// Until it is given a radius, it is as wide as the object's widget.
class HitCircle : public HitArea {
public:
    static constexpr std::string_view kTypeName = "HitCircle";

    Vec2 center() const { return center_; }
    void SetCenter(Vec2 center) { center_ = center; }
    float radius() const;
    void SetRadius(float radius) { radius_ = radius; }

    Rect bounds() const override { return Rect::Around(center_, Vec2(2 * radius())); }
    bool Contains(Vec2 local_point) const override { return glm::distance(local_point, center_) <= radius(); }
    void Load(const Data& data) override;

private:
    Vec2 center_;
    std::optional<float> radius_;
};

}  // namespace engine::ui
