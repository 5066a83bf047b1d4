#pragma once

#include <string>

namespace app {

/// What the launcher's logic enters the game with: the program's sign-in token, server and language.
struct SubGameLaunch {
    std::string token;
    std::string server_url;
    int language = 2;
    /// Sign in on the account screen rather than by token.
    bool account = false;
};

/// Set by the program before the launcher starts, read by the logic's entry.
SubGameLaunch& PendingSubGame();

}  // namespace app
