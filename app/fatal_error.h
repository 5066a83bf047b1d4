#pragma once

#include <functional>
#include <string>

namespace app {

/// Shows a sentence to the player: returns false when it could not be shown.
using ErrorBox = std::function<bool(const std::string& title, const std::string& text)>;

/// Says why the program cannot go on: in the log, which reaches the terminal, and in a box as well, for
/// someone who started it from a menu and has no terminal to read.
void ReportFatalError(const std::string& sentence, const ErrorBox& box);
void ReportFatalError(const std::string& sentence);

}  // namespace app
