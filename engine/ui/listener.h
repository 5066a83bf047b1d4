#pragma once

#include "engine/core/callback.h"
#include "engine/core/object.h"

namespace engine::ui {

/// A second base for a component that wants the pointer events of its own object.
/// The pressed object gets the drags and the release wherever the pointer goes; a click follows the release.
class PointerHandler {
public:
    virtual void OnHover(bool /*is_over*/) {}
    virtual void OnPress(bool /*down*/) {}
    /// In interface units.
    virtual void OnDrag(Vec2 /*delta*/) {}
    virtual void OnClick() {}

protected:
    ~PointerHandler() = default;
};

/// One slot for each pointer event of an object with a hit area: `Listener::Of(button).on_click = {this,
/// ...}`. A clone starts with empty slots.
class Listener : public Component, public PointerHandler {
public:
    static Listener& Of(Object& object) { return object.GetOrAddComponent<Listener>(); }

    Callback<void(Object&, bool)> on_hover;
    Callback<void(Object&, bool)> on_press;
    Callback<void(Object&, Vec2)> on_drag;
    Callback<void(Object&)> on_click;

    void OnHover(bool is_over) override { on_hover(object(), is_over); }
    void OnPress(bool down) override { on_press(object(), down); }
    void OnDrag(Vec2 delta) override { on_drag(object(), delta); }
    void OnClick() override { on_click(object()); }
};

}  // namespace engine::ui
