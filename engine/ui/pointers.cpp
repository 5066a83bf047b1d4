/*
 * Input events arrive through Dispatch and become presses, drags, releases and clicks; hover is
 * settled separately, before a frame is drawn. Each pointer that is down has a Touch, made by
 * Press, advanced by Move and removed by Release. It remembers the object pressed, so that later
 * events go there whatever lies under the pointer. A drag also moves a ScrollView above that
 * object, and such scrolling rules out the click.
 */
#include "engine/ui/pointers.h"

#include "engine/core/world.h"
#include "engine/ui/listener.h"
#include "engine/ui/probe.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {
namespace {

/// How many units a press may wander before it becomes a drag.
constexpr float kDragThreshold = 12;

// Calls one event on the enabled components of `target` that are pointer handlers, each in its own
// Guard. Without a target it does nothing.
template <class... Args>
void Send(const Ref<Object>& target, void (PointerHandler::*event)(Args...), Args... args) {
    if (!target) return;
    for (const Ref<Component>& component : target->GetComponents<Component>()) {
        // An earlier handler may have destroyed it.
        auto* handler = dynamic_cast<PointerHandler*>(component.get());
        if (handler && component->enabled()) Guard("a pointer handler", [&] { (handler->*event)(args...); });
    }
}

/// The nearest view above `object` that scrolls along `direction`, or else the nearest of all.
Ref<ScrollView> ViewToScroll(Ref<Object> object, Vec2 direction) {
    // A tie counts as vertical. A drag of (10, -8) looks for a horizontal view and settles for the
    // nearest vertical one if there is none.
    const bool vertical = std::abs(direction.y) >= std::abs(direction.x);
    Ref<ScrollView> nearest;
    for (; object; object = object->parent()) {
        const Ref<ScrollView> view = object->GetComponent<ScrollView>();
        if (!view || !view->IsRunning()) continue;
        if ((view->axis() == ScrollView::Axis::kVertical) == vertical) return view;
        if (!nearest) nearest = view;
    }
    return nearest;
}

}  // namespace

Pointers::Pointers() {
    Input::Current().on_event.Add({this, &Pointers::Dispatch});
    World::Current().on_before_draw.Add({this, &Pointers::RefreshHover});
}

Pointers& Pointers::Current() { return World::Current().Service<Pointers>(); }

Ref<Object> Pointers::HitTest(Vec2 pixel) { return HitTest(pixel, Stacking::Current().HitAreas()); }

Ref<Object> Pointers::HitTest(Vec2 pixel, const std::vector<Placed<HitArea>>& areas) {
    const Vec2 point = Root::ScreenToInterface(pixel);
    for (auto top = areas.rbegin(); top != areas.rend(); ++top) {
        const Placed<HitArea>& placed = *top;
        if (placed.clip && !placed.clip->area.Contains(point)) continue;
        Object& object = placed.component->object();
        const Vec3 scale = object.world_scale();
        // An object scaled to nothing has no inverse to take the point through.
        if (scale.x == 0 || scale.y == 0) continue;
        if (placed.component->Contains(object.PointToLocal(Vec3(point, object.position().z)))) return object;
    }
    return nullptr;
}

void Pointers::Dispatch(const InputEvent& event) {
    if (const auto* wheel = std::get_if<WheelEvent>(&event)) Wheel(wheel->amount);
    const auto* pointer = std::get_if<PointerEvent>(&event);
    if (!pointer || pointer->pointer == kRightMouseButton) return;
    // Only the mouse hovers, so a finger leaves this alone.
    if (pointer->pointer == kLeftMouseButton) mouse_moved_to_ = pointer->position;

    position_ = pointer->position;
    Guard("a pointer event", [&] {
        switch (pointer->phase) {
            case PointerEvent::Phase::kDown:
                return Press(pointer->pointer, pointer->position);
            case PointerEvent::Phase::kMove:
                return Move(pointer->pointer, pointer->position);
            case PointerEvent::Phase::kUp:
                return Release(pointer->pointer, pointer->position);
        }
    });
    position_.reset();
}

void Pointers::Press(int pointer, Vec2 pixel) {
    if (touches_.contains(pointer)) return;
    const Ref<Object> target = HitTest(pixel);
    // Kept even when nothing was hit: the pointer is down all the same, and a second press of it
    // is ignored until its release.
    touches_[pointer] = {target, pixel};
    on_any_press.Emit(target);
    Send(target, &PointerHandler::OnPress, true);
}

void Pointers::Move(int pointer, Vec2 pixel) {
    const auto found = touches_.find(pointer);
    if (found == touches_.end()) return;
    Touch& touch = found->second;
    const Vec2 delta = (pixel - touch.last) / Root::pixels_per_unit();
    if (!touch.dragging) {
        // `last` still holds the press point here, so the first drag delivers the whole distance
        // from it. At 2 pixels per unit, 20 pixels are 10 units and wait; 24 make 12 and start the
        // drag.
        if (glm::length(delta) < kDragThreshold) return;
        touch.dragging = true;
        touch.scrolling = ViewToScroll(touch.pressed, delta);
    }
    if (delta == Vec2(0)) return;
    touch.last = pixel;
    if (touch.scrolling) touch.scrolling->Drag(delta);
    Send(touch.pressed, &PointerHandler::OnDrag, delta);
}

void Pointers::Release(int pointer, Vec2 pixel) {
    // Takes in the last stretch of a drag before the touch ends; at an unchanged position it sends
    // nothing.
    Move(pointer, pixel);
    // Taken out of the map before any release handler runs, while the node keeps the touch alive
    // for the lines below.
    const auto ended = touches_.extract(pointer);
    if (!ended) return;
    const Touch& touch = ended.mapped();
    // A press that never moved is a click even if its button has shrunk out from under it.
    const bool clicks = !touch.dragging || (!touch.scrolling && HitTest(pixel) == touch.pressed);
    Send(touch.pressed, &PointerHandler::OnPress, false);
    if (touch.scrolling) touch.scrolling->EndDrag();
    // Asked only now because the release handlers may have switched the object off.
    if (clicks && touch.pressed && TakesClicks(*touch.pressed)) Send(touch.pressed, &PointerHandler::OnClick);
}

void Pointers::Wheel(float notches) {
    const Ref<Object> target = HitTest(Input::Current().mouse_position());
    const Ref<ScrollView> view = ViewToScroll(target, {0, 1});
    if (!view) return;
    // Lists that grow as their rows are dragged must grow under the wheel too.
    Send(target, &PointerHandler::OnDrag, view->Wheel(notches));
    // The drag handler may have destroyed the view.
    if (view) view->EndDrag();
}

void Pointers::RefreshHover() {
    if (!mouse_moved_to_) return;
    // Emptying the position means one hit test a frame however many moves came in, and none while
    // the mouse rests.
    const Ref<Object> now = HitTest(*std::exchange(mouse_moved_to_, std::nullopt));
    if (now == hovered_) return;
    Send(std::exchange(hovered_, now), &PointerHandler::OnHover, false);
    Send(now, &PointerHandler::OnHover, true);
}

}  // namespace engine::ui
