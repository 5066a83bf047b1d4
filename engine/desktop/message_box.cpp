#include "engine/desktop/message_box.h"

#include <SDL.h>

#include <string_view>

namespace engine::desktop {
namespace {

/// SDL would otherwise reach for the desktop even when told to draw where nobody looks.
bool IsDisplayVisible() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver) return std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}

}  // namespace

bool ShowErrorBox(const std::string& title, const std::string& text) {
    if (!IsDisplayVisible()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine::desktop
