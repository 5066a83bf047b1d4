#pragma once

#include <string>

namespace engine::desktop {

/// Shows an http or https address in the player's browser; no shell sees it. Anything else is refused,
/// since the desktop would open a file or start a program for it. A refusal or failure is logged.
bool OpenUrl(const std::string& url);

}  // namespace engine::desktop
