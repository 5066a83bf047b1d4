/*
 * Turns queued events into per-frame state. Push and ReleaseAll only queue; BeginFrame clears the
 * last frame's presses, pointer edges and wheel, then applies each event and hands it to the
 * listeners. The queries read that state, so between two BeginFrame calls their answers stay the
 * same.
 */
#include "engine/core/input.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {

Key Offset(Key first, std::ptrdiff_t distance) {
    return static_cast<Key>(static_cast<int>(first) + distance);
}

}  // namespace

std::optional<Key> KeyNamed(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return Offset(Key::kA, name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Offset(Key::k0, name[0] - '0');
    // The order must follow Key from kSpace on, since the place found is added to kSpace: "tab" is
    // at 3 and gives kTab.
    constexpr std::string_view kFromSpace[] = {"space",  "return", "escape", "tab",     "backspace",
                                               "delete", "left",   "right",  "up",      "down",
                                               "home",   "end",    "shift",  "control", "alt"};
    const auto found = std::ranges::find(kFromSpace, name);
    if (found == std::end(kFromSpace)) return std::nullopt;
    return Offset(Key::kSpace, found - kFromSpace);
}

Input& Input::Current() { return World::Current().Service<Input>(); }

// What is still queued counts: a press taken from the window in the same pump as the loss of focus has its
// release sent to another window, and a pointer left held refuses the next press.
void Input::ReleaseAll() {
    // Works on copies, replaying the queue over them to foresee what will be held; the real state
    // changes when BeginFrame applies the releases.
    std::bitset<static_cast<int>(Key::kCount)> keys = held_;
    std::vector<PointerEvent> pointers = pointers_;
    for (const InputEvent& event : queue_) {
        if (const auto* key = std::get_if<KeyEvent>(&event)) keys[static_cast<int>(key->key)] = key->down;
        if (const auto* pointer = std::get_if<PointerEvent>(&event)) Hold(pointers, *pointer);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i]) Push(KeyEvent{static_cast<Key>(i), false});
    }
    for (const PointerEvent& held : pointers)
        Push(PointerEvent{held.pointer, PointerEvent::Phase::kUp, held.position});
}

bool Input::WasPressed(Key key) const {
    return std::ranges::any_of(pressed_, [key](const auto& press) { return press.first == key; });
}

bool Input::WasPressed(Key key, Modifiers modifiers) const {
    return std::ranges::find(pressed_, std::pair(key, modifiers)) != pressed_.end();
}

bool Input::IsPointerHeld(int pointer) const {
    return std::ranges::find(pointers_, pointer, &PointerEvent::pointer) != pointers_.end();
}

void Input::BeginFrame() {
    pressed_.clear();
    pointer_edges_.clear();
    wheel_ = 0;
    // The queue is emptied first, so what a listener pushes waits for the next frame and the list
    // being walked never grows.
    for (const InputEvent& event : std::exchange(queue_, {})) {
        std::visit([this](const auto& specific) { Apply(specific); }, event);
        on_event.Emit(event);
    }
}

void Input::Apply(const KeyEvent& event) {
    // Modifiers are read before held_ takes this event: Shift pressed alone is recorded without
    // shift, while A queued after it gets shift.
    if (event.down && !event.repeat) pressed_.emplace_back(event.key, modifiers());
    held_[static_cast<int>(event.key)] = event.down;
}

void Input::Apply(const PointerEvent& event) {
    if (event.pointer < 0) mouse_position_ = event.position;
    if (event.phase != PointerEvent::Phase::kMove) pointer_edges_.push_back(event);
    Hold(pointers_, event);
}

// A pointer joins on kDown alone, so a mouse moving with no button down is not listed. Later
// events replace the entry in place, which keeps the oldest first.
void Input::Hold(std::vector<PointerEvent>& held, const PointerEvent& event) {
    const auto found = std::ranges::find(held, event.pointer, &PointerEvent::pointer);
    if (found == held.end()) {
        if (event.phase == PointerEvent::Phase::kDown) held.push_back(event);
    } else if (event.phase == PointerEvent::Phase::kUp) {
        held.erase(found);
    } else {
        *found = event;
    }
}

bool Input::Happened(int pointer, PointerEvent::Phase phase) const {
    return std::ranges::any_of(pointer_edges_, [&](const PointerEvent& edge) {
        return edge.pointer == pointer && edge.phase == phase;
    });
}

}  // namespace engine
