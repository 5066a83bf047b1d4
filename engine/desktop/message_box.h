#pragma once

#include <string>

namespace engine::desktop {

/// Shows a sentence in a window of its own with one button, and returns once the player has closed it.
/// Someone who started the program from a menu has no terminal to read. Without a display, or on a driver
/// that nobody can see, nothing is shown and it returns false.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace engine::desktop
