#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/ui/listener.h"

namespace Tavrin::UI {

enum class TouchState { None = 0, TouchStart = 1, Touching = 2, TouchEnded = 3 };

/// An on-screen stick: it sits on the handle, whose parent is the stick's area. While dragged the handle
/// follows the pointer within a circle (or a rectangle) around where it rests, and its one listener hears the
/// unit direction at the start, at every fixed step while touching and at the end; released, it springs back.
class TouchObject : public engine::Component, public engine::ui::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "TouchObject";

    /// A non-zero rectangle: only its width and height count, centred on the rest position.
    void SetTouchRange(engine::Vec4 rect) { this->rect = rect; }
    void SetTouchRange(float range) { this->range = range; }
    void ListenerTouchEvent(std::function<void(TouchObject&)> listener) { callback = std::move(listener); }

    engine::Vec3 offset() const { return offset_; }
    void set_offset(engine::Vec3 offset) { offset_ = offset; }
    TouchState state() const { return state_; }
    void set_state(TouchState state) { state_ = state; }

    /// Where the handle goes for a point of the parent's plane.
    engine::Vec3 Limit(engine::Vec3 point) const;
    /// One drag event at a point of the parent's plane; nothing when it could not be mapped.
    void Drag(std::optional<engine::Vec3> point);
    void BeginDrag();
    void EndDrag();

    void OnPress(bool down) override;
    void OnDrag(engine::Vec2 delta) override;
    void Load(const engine::Data& data) override;

    engine::Vec3 orgins{0};
    float range = 100;
    engine::Vec4 rect{0};

private:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void Tell();
    bool Dragging() const;
    /// The pointer in the parent's plane, or nothing.
    std::optional<engine::Vec3> PointerInParent() const;

    std::function<void(TouchObject&)> callback;
    engine::Vec3 offset_{0};
    TouchState state_ = TouchState::None;
};

}  // namespace Tavrin::UI
