#pragma once

#include <map>
#include <optional>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/stacking.h"

namespace engine::ui {

class ScrollView;

/// Turns the mouse and the fingers into the pointer events of objects. The first Root starts it.
class Pointers : public Tracked {
public:
    Pointers();
    static Pointers& Current();

    /// Where the pointer whose event is being handled is, in screen pixels. Empty outside such a handler.
    static std::optional<Vec2> position() { return Current().position_; }

    /// The object whose hit area is frontmost at a screen pixel.
    static Ref<Object> HitTest(Vec2 pixel);
    /// The same among areas listed beforehand, which is far quicker for many pixels.
    static Ref<Object> HitTest(Vec2 pixel, const std::vector<Placed<HitArea>>& areas);

    /// Every press, with what it hit (maybe nothing), before that object hears of it.
    Event<Ref<Object>> on_any_press;

private:
    struct Touch {
        Ref<Object> pressed;
        Vec2 last;  ///< Where it was pressed, until it starts to drag.
        bool dragging = false;
        Ref<ScrollView> scrolling;
    };

    void Dispatch(const InputEvent& event);
    void Press(int pointer, Vec2 pixel);
    void Move(int pointer, Vec2 pixel);
    void Release(int pointer, Vec2 pixel);
    void Wheel(float notches);
    void RefreshHover();

    std::map<int, Touch> touches_;
    std::optional<Vec2> position_;
    std::optional<Vec2> mouse_moved_to_;
    Ref<Object> hovered_;
};

}  // namespace engine::ui
