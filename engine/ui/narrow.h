#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

/// A second arrangement of its object for screens narrower than `below`: another position, widget size,
/// clip or hit box. It switches whenever the screen crosses that width, and back.
class Narrow : public Component {
public:
    static constexpr std::string_view kTypeName = "Narrow";

    void Load(const Data& data) override;

private:
    /// What the object looks like in one of its arrangements; absent parts are left alone.
    struct Shape {
        std::optional<Vec2> position;
        std::optional<Vec2> size;
        std::optional<Vec2> clip_size, clip_center;
        std::optional<Vec2> hit_size, hit_center;
    };

    void OnCreate() override { Follow(); }
    void OnEnable() override { Follow(); }
    void OnLateUpdate() override { Follow(); }
    void Follow();
    Shape Current() const;
    void Apply(const Shape& shape);

    float below_ = 0;
    Shape narrow_;
    std::optional<Shape> wide_;
    std::optional<bool> is_narrow_;
};

}  // namespace engine::ui
