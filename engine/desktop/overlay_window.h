#pragma once

#include <string>

namespace engine::desktop {

/// What became of a request to lay a window over the whole desktop.
struct OverlayResult {
    bool found = false;        ///< A window of that title exists.
    bool see_through = false;  ///< The desktop shows where nothing is drawn, and clicks pass through there.
};

/// Makes the program's window titled `title` borderless, above every other window and as large as its
/// screen, at the screen's top-left corner. The desktop's window systems that SDL drives offer no per-pixel
/// see-through window, which the result tells.
OverlayResult MakeOverlayWindow(const std::string& title);

}  // namespace engine::desktop
