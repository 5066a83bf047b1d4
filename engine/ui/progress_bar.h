#pragma once

#include "engine/core/event.h"
#include "engine/ui/listener.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

/// Shows a value from 0 to 1 by filling a sprite, and by moving a thumb along it if it has one.
class ProgressBar : public Component {
public:
    static constexpr std::string_view kTypeName = "ProgressBar";

    float value() const { return value_; }
    /// Clamps; what is not a number counts as 0.
    void SetValue(float value);
    Sprite& fill_sprite() const { return *fill_; }

    /// Whoever changed the value.
    Event<> on_change;

    void Load(const Data& data) override;
    void Remap(const CloneMap& map) override;

private:
    void OnCreate() override { Show(); }
    void OnLateUpdate() override { PlaceThumb(); }
    void Show();
    void PlaceThumb();

    float value_ = 1;
    Ref<Sprite> fill_;
    Ref<Object> thumb_;
};

/// A left-to-right bar that the player sets by pressing and dragging in its hit area.
class Slider : public ProgressBar, public PointerHandler {
public:
    static constexpr std::string_view kTypeName = "Slider";

    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override;

private:
    void FollowPointer();

    bool pressed_ = false;
};

}  // namespace engine::ui
