/*
 * Lets a pointer drag an object around its rest position, within a circle or a rectangle, and
 * turns the displacement into a direction. OnPress and OnDrag move the state from start through
 * touching to ended. The callback hears of the start and the end at once, and of the touching
 * state from OnFixedUpdate.
 */
#include "host/services/ui/touch_object.h"

#include <algorithm>

#include "engine/core/data.h"
#include "engine/ui/pointers.h"
#include "engine/ui/root.h"

namespace Tavrin::UI {
namespace {

constexpr float kAtRest = 1e-5f;

}  // namespace

void TouchObject::OnCreate() { orgins = object().local_position(); }

void TouchObject::Load(const engine::Data& data) {
    data.Read("range", range);
    data.Read("rect", rect);
}

engine::Vec3 TouchObject::Limit(engine::Vec3 point) const {
    // An all-zero rect selects the circle: with range 50, a pull of (60, 80) has length 100 and is
    // cut to (30, 40).
    if (rect == engine::Vec4(0)) {
        const engine::Vec3 away = point - orgins;
        const float length = glm::length(away);
        return length > range ? orgins + away * (range / length) : point;
    }
    const float half_width = rect.z / 2, half_height = rect.w / 2;
    return {std::clamp(point.x, orgins.x - half_width, orgins.x + half_width),
            std::clamp(point.y, orgins.y - half_height, orgins.y + half_height), point.z};
}

void TouchObject::BeginDrag() {
    state_ = TouchState::TouchStart;
    Tell();
}

void TouchObject::Drag(std::optional<engine::Vec3> point) {
    // With no point, position, state and direction stay as they were.
    if (!point) return;
    object().SetLocalPosition(Limit({point->x, point->y, 0}));
    state_ = TouchState::Touching;
    const engine::Vec3 away = object().local_position() - orgins;
    const float length = glm::length(away);
    // Only the direction is kept, not the distance; near rest, dividing by the length would be
    // meaningless or by zero.
    offset_ = length > kAtRest ? away / length : engine::Vec3(0);
}

void TouchObject::EndDrag() {
    state_ = TouchState::TouchEnded;
    offset_ = engine::Vec3(0);
    object().SetLocalPosition(orgins);
    // Told last, so that the listener finds the object back at rest and the direction zero.
    Tell();
}

bool TouchObject::Dragging() const {
    return state_ == TouchState::TouchStart || state_ == TouchState::Touching;
}

// A drag begins with the first move of a press, so that a tap on the stick tells its listener nothing.
void TouchObject::OnPress(bool down) {
    if (!down && Dragging()) EndDrag();
}

void TouchObject::OnDrag(engine::Vec2) {
    if (!Dragging()) BeginDrag();
    Drag(PointerInParent());
}

void TouchObject::OnFixedUpdate() {
    // Repeats while the pointer is held still, as Drag itself tells nothing.
    if (state_ == TouchState::Touching) Tell();
}

void TouchObject::Tell() {
    if (callback) callback(*this);
}

std::optional<engine::Vec3> TouchObject::PointerInParent() const {
    const auto pixel = engine::ui::Pointers::position();
    const auto parent = object().parent();
    if (!pixel || !parent) return std::nullopt;
    const engine::Vec2 point = engine::ui::Root::ScreenToInterface(*pixel);
    return parent->PointToLocal({point.x, point.y, 0});
}

}  // namespace Tavrin::UI
