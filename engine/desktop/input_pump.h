#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/input.h"
#include "engine/desktop/window.h"

union SDL_Event;

namespace engine::desktop {

/// Carries the window's events over into Input, and keeps Screen and the input method in step.
class InputPump {
public:
    explicit InputPump(const Window& window);

    /// Closing the window asks the world to quit.
    void Pump();

private:
    void Translate(const SDL_Event& event, Input& input);
    void TranslateFinger(const SDL_Event& event, Input& input);
    void FollowTextEntry(const std::optional<Vec2>& place);
    void FollowCursor(bool visible);
    void FollowSleep(int timeout);
    Vec2 PixelAt(int x, int y) const;

    const Window& window_;
    /// The pointer number of each finger that is down, by device and finger id.
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    std::optional<Vec2> text_entry_;
    bool cursor_visible_ = true;
    /// While the display is kept awake: whether it was allowed to sleep before.
    std::optional<bool> sleep_allowed_before_;
};

}  // namespace engine::desktop
