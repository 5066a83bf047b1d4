#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

// clang-format off
enum class Key {
    kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM, kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
    k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
    kSpace, kReturn, kEscape, kTab, kBackspace, kDelete, kLeft, kRight, kUp, kDown, kHome, kEnd,
    kShift, kControl, kAlt,
    kCount,
};
// clang-format on

/// From "w", "1", "return", "alt" and so on.
std::optional<Key> KeyNamed(std::string_view name);

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool operator==(const Modifiers&) const = default;
};

/// Fingers count up from 0.
inline constexpr int kLeftMouseButton = -1;
inline constexpr int kRightMouseButton = -2;

struct KeyEvent {
    Key key;
    bool down;
    bool repeat = false;
};

/// The mouse moves as kLeftMouseButton, pressed or not.
struct PointerEvent {
    enum class Phase { kDown, kMove, kUp };

    int pointer;
    Phase phase;
    Vec2 position;  ///< Screen pixels.
};

/// In notches; positive is away from the player.
struct WheelEvent {
    float amount;
};

struct TextEvent {
    std::string text;
    bool composing = false;  ///< An input method's text so far, to be replaced by the next event.
};

using InputEvent = std::variant<KeyEvent, PointerEvent, WheelEvent, TextEvent>;

/// Keys, mouse and fingers as of this frame. The window, or a test, pushes events; they take effect, in
/// order, at the start of the next frame.
class Input {
public:
    static Input& Current();

    void Push(InputEvent event) { queue_.push_back(std::move(event)); }
    /// Lets go of every key and pointer, for when the window loses the focus.
    void ReleaseAll();

    /// Each event, after the state below has taken it in.
    Event<const InputEvent&> on_event;

    bool IsHeld(Key key) const { return held_[static_cast<int>(key)]; }
    Modifiers modifiers() const { return {IsHeld(Key::kShift), IsHeld(Key::kControl), IsHeld(Key::kAlt)}; }
    /// Went down this frame.
    bool WasPressed(Key key) const;
    /// Went down this frame with exactly these modifiers held.
    bool WasPressed(Key key, Modifiers modifiers) const;

    Vec2 mouse_position() const { return mouse_position_; }
    /// The pointers that are down, oldest first, each with its latest event.
    const std::vector<PointerEvent>& pointers() const { return pointers_; }
    bool IsPointerHeld(int pointer) const;
    bool WasPointerPressed(int pointer) const { return Happened(pointer, PointerEvent::Phase::kDown); }
    bool WasPointerReleased(int pointer) const { return Happened(pointer, PointerEvent::Phase::kUp); }
    /// This frame's total.
    float wheel() const { return wheel_; }

    /// Set by a focused text field: where on screen the input method should show. Empty when nothing is
    /// typed.
    std::optional<Vec2> text_entry;
    /// Set by the window.
    std::function<std::string()> read_clipboard;
    /// Whether the pointer's arrow shows over the window.
    bool cursor_visible = true;

private:
    friend class World;

    void BeginFrame();
    void Apply(const KeyEvent& event);
    void Apply(const PointerEvent& event);
    void Apply(const WheelEvent& event) { wheel_ += event.amount; }
    void Apply(const TextEvent&) {}
    /// Takes a pointer's event into the list of those held.
    static void Hold(std::vector<PointerEvent>& held, const PointerEvent& event);
    bool Happened(int pointer, PointerEvent::Phase phase) const;

    std::vector<InputEvent> queue_;
    std::bitset<static_cast<int>(Key::kCount)> held_;
    std::vector<std::pair<Key, Modifiers>> pressed_;
    std::vector<PointerEvent> pointers_;
    std::vector<PointerEvent> pointer_edges_;
    Vec2 mouse_position_;
    float wheel_ = 0;
};

}  // namespace engine
