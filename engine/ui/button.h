#pragma once

#include "engine/ui/listener.h"

namespace engine::ui {

/// Shrinks its object while it is pressed. The object still needs a hit area, and a Listener to do anything.
class Button : public Component, public PointerHandler {
public:
    static constexpr std::string_view kTypeName = "Button";

    void OnPress(bool down) override { pressed_ = down; }
    void Load(const Data& data) override;

private:
    void OnAnimate() override;
    void OnDisable() override;
    void ShowShrink(float shrink);

    float pressed_scale_ = 0.92f;
    bool pressed_ = false;
    float shrink_ = 0;  ///< 0 at rest, 1 fully pressed.
    Vec3 rest_scale_;
    Vec3 written_scale_;
};

}  // namespace engine::ui
