/*
 * Shows an error through SDL's simple message box; false when no display is visible or SDL fails.
 */
#include "engine/desktop/message_box.h"

#include <SDL.h>

#include "engine/desktop/window.h"

namespace engine::desktop {

bool ShowErrorBox(const std::string& title, const std::string& text) {
    if (!IsDisplayVisible()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine::desktop
