#include "engine/desktop/browser.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine::desktop {

bool OpenUrl(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Log::Warning("Not a web address: \"{}\"", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("The browser cannot be started: {}", SDL_GetError());
    return false;
}

}  // namespace engine::desktop
