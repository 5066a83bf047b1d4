#include "engine/desktop/overlay_window.h"

#include <SDL.h>

namespace engine::desktop {
namespace {

/// Window ids are small numbers handed out in turn, so the program's windows are among the first few.
constexpr Uint32 kHighestWindowId = 64;

SDL_Window* FindWindow(const std::string& title) {
    for (Uint32 id = 1; id <= kHighestWindowId; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window && title == SDL_GetWindowTitle(window)) return window;
    }
    return nullptr;
}

}  // namespace

OverlayResult MakeOverlayWindow(const std::string& title) {
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? FindWindow(title) : nullptr;
    if (!window) return {};
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0) {
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, mode.w, mode.h);
    }
    return {.found = true, .see_through = false};
}

}  // namespace engine::desktop
