/*
 * Once per pump, first applies what the program asked for (text entry, cursor, display sleep) to
 * SDL, then turns SDL's queued events into Input's. The Follow methods compare each request with
 * the state remembered from the last pump and call SDL only on a change. Positions leave here in
 * Screen pixels with y running up, while SDL's run down, so both directions of conversion flip y.
 */
#include "engine/desktop/input_pump.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/core/application_events.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"

namespace engine::desktop {
namespace {

using Phase = PointerEvent::Phase;

// Tries the named keys, then the letter the layout gives, and only then the key's place. On a
// French layout the key right of Tab thus counts as A, while an unshifted digit key, which yields
// a symbol there, is still found by place.
std::optional<Key> KeyOf(const SDL_Keysym& pressed) {
    static const std::map<SDL_Keycode, Key> kNamed = {
        {SDLK_SPACE, Key::kSpace},   {SDLK_RETURN, Key::kReturn}, {SDLK_KP_ENTER, Key::kReturn},
        {SDLK_ESCAPE, Key::kEscape}, {SDLK_TAB, Key::kTab},       {SDLK_BACKSPACE, Key::kBackspace},
        {SDLK_DELETE, Key::kDelete}, {SDLK_LEFT, Key::kLeft},     {SDLK_RIGHT, Key::kRight},
        {SDLK_UP, Key::kUp},         {SDLK_DOWN, Key::kDown},     {SDLK_HOME, Key::kHome},
        {SDLK_END, Key::kEnd},       {SDLK_LSHIFT, Key::kShift},  {SDLK_RSHIFT, Key::kShift},
        {SDLK_LCTRL, Key::kControl}, {SDLK_RCTRL, Key::kControl}, {SDLK_LALT, Key::kAlt},
        {SDLK_RALT, Key::kAlt}};
    if (const auto named = kNamed.find(pressed.sym); named != kNamed.end()) return named->second;

    const auto after = [](Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); };
    if (pressed.sym >= SDLK_a && pressed.sym <= SDLK_z) return after(Key::kA, pressed.sym - SDLK_a);
    // By place, for layouts without Latin letters or with shifted digits. Both rows of digits run 1 to 9,
    // then 0.
    const int place = pressed.scancode;
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return after(Key::kA, place - SDL_SCANCODE_A);
    for (const int one : {SDL_SCANCODE_1, SDL_SCANCODE_KP_1}) {
        // The 0 key lies nine places after 1, so (9 + 1) % 10 gives 0, while 1 itself gives 1.
        if (place >= one && place < one + 10) return after(Key::k0, (place - one + 1) % 10);
    }
    return std::nullopt;
}

std::string ReadClipboard() {
    // SDL allocates the text, so it must be released with SDL_free.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

}  // namespace

InputPump::InputPump(const Window& window) : window_(window) {
    // Matches the empty text_entry_ at the start: FollowTextEntry acts on changes alone and would
    // not stop input that was already running.
    SDL_StopTextInput();
    Screen::Resize(window_.pixel_size().x, window_.pixel_size().y);
}

void InputPump::Pump() {
    Input& input = Input::Current();
    // Fills in a reader only where none is set, so one installed elsewhere stays.
    if (!input.read_clipboard) input.read_clipboard = ReadClipboard;
    FollowTextEntry(input.text_entry);
    FollowCursor(input.cursor_visible);
    FollowSleep(Screen::sleep_timeout());
    SDL_PumpEvents();
    // Has to precede the translation, because PixelAt and TranslateFinger scale by Screen::size().
    Screen::Resize(window_.pixel_size().x, window_.pixel_size().y);
    for (SDL_Event event; SDL_PollEvent(&event);) Translate(event, input);
}

void InputPump::Translate(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            return World::Current().RequestQuit();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons let go while another window has the focus may send no event
                // here, so they are released now, before listeners hear of the loss.
                input.ReleaseAll();
                ApplicationEvents::on_focus.Emit(false);
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ApplicationEvents::on_focus.Emit(true);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const std::optional<Key> key = KeyOf(event.key.keysym)) {
                input.Push(KeyEvent{*key, event.type == SDL_KEYDOWN, event.key.repeat != 0});
            }
            return;
        case SDL_TEXTINPUT:
            return input.Push(TextEvent{event.text.text});
        case SDL_TEXTEDITING:
            return input.Push(TextEvent{event.edit.text, true});
        case SDL_MOUSEMOTION:
            return input.Push(
                PointerEvent{kLeftMouseButton, Phase::kMove, PixelAt(event.motion.x, event.motion.y)});
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return;
            return input.Push(
                PointerEvent{event.button.button == SDL_BUTTON_LEFT ? kLeftMouseButton : kRightMouseButton,
                             event.type == SDL_MOUSEBUTTONDOWN ? Phase::kDown : Phase::kUp,
                             PixelAt(event.button.x, event.button.y)});
        case SDL_MOUSEWHEEL:
            return input.Push(WheelEvent{event.wheel.preciseY});
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return TranslateFinger(event, input);
    }
}

void InputPump::TranslateFinger(const SDL_Event& event, Input& input) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    // A touchpad reports fingers too, but it already moves the mouse.
    if (SDL_GetTouchDeviceType(touch.touchId) > SDL_TOUCH_DEVICE_DIRECT) return;
    const Phase phase = event.type == SDL_FINGERDOWN ? Phase::kDown
                        : event.type == SDL_FINGERUP ? Phase::kUp
                                                     : Phase::kMove;
    const std::pair id(touch.touchId, touch.fingerId);
    if (phase == Phase::kDown) {
        int unused = 0;
        // Takes the lowest number no finger holds: with 0 and 2 down, the next finger gets 1.
        while (std::ranges::any_of(fingers_, [&](const auto& finger) { return finger.second == unused; }))
            ++unused;
        fingers_.try_emplace(id, unused);
    }
    const auto finger = fingers_.find(id);
    // A move or lift of a finger whose press was not recorded has no number and is dropped.
    if (finger == fingers_.end()) return;
    input.Push(PointerEvent{finger->second, phase, Vec2(touch.x, 1 - touch.y) * Screen::size()});
    // Erased only after the push, which reads the number through this iterator; the number is then
    // free for the next finger.
    if (phase == Phase::kUp) fingers_.erase(finger);
}

void InputPump::FollowTextEntry(const std::optional<Vec2>& place) {
    // Stores the new place and compares it with the old in one step, so an unmoved caret costs no
    // SDL call.
    if (std::exchange(text_entry_, place) == place) return;
    if (!place) return SDL_StopTextInput();
    // From Screen pixels to window points: on an 800 by 600 screen in a window of 400 by 300
    // points, (200, 150) becomes (100, 225).
    const glm::ivec2 point =
        Vec2(place->x, Screen::size().y - place->y) / Screen::size() * Vec2(window_.point_size());
    const SDL_Rect caret{point.x, point.y, 1, 1};
    SDL_SetTextInputRect(&caret);
    // A caret that merely moves updates the rectangle above without starting text input again.
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void InputPump::FollowCursor(bool visible) {
    if (std::exchange(cursor_visible_, visible) != visible)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void InputPump::FollowSleep(int timeout) {
    const bool awake = timeout == Screen::kNeverSleep;
    // The optional holds a value exactly while the display is kept awake, so equality means that
    // nothing has to change.
    if (awake == sleep_allowed_before_.has_value()) return;
    if (awake) {
        // Given back to the system, the display returns to what the video layer chose at its start.
        sleep_allowed_before_ = SDL_IsScreenSaverEnabled() == SDL_TRUE;
        SDL_DisableScreenSaver();
    } else {
        // Sleep is allowed again only if it was before; a screen saver already disabled stays so.
        if (*sleep_allowed_before_) SDL_EnableScreenSaver();
        sleep_allowed_before_.reset();
    }
}

Vec2 InputPump::PixelAt(int x, int y) const {
    // Half a point is added to aim at the point's middle. With 400 by 300 points on an 800 by 600
    // screen, (0, 0) becomes pixel position (1, 599).
    const Vec2 share = (Vec2(x, y) + 0.5f) / Vec2(window_.point_size());
    return Vec2(share.x, 1 - share.y) * Screen::size();
}

}  // namespace engine::desktop
