#pragma once

#include <optional>
#include <string>

#include "game/shell/platform_config.h"
#include "localserver/settings.h"

namespace CLI {
class App;
}

namespace app {

enum class Display {
    kWindow,
    kOffScreen,  ///< Real fonts and drawing, into memory; silent.
    kNone,       ///< No OpenGL at all: text sizes are estimated and nothing can be drawn.
};

/// The value of Options::page that speaks over standard input and output.
inline constexpr const char* kPageOnStandardInput = "stdin";

/// How the program runs. The defaults touch nothing of the user's but the data folder.
struct Options {
    /// None signs in with the token saved by the last sign-in.
    std::optional<std::string> token;
    /// Empty starts the local server inside the program.
    std::string server_url;
    int language = game::platform_config_common::kDefaultLanguage;
    /// Sign in on the account screen rather than by token.
    bool account = false;
    /// Empty is the user's XDG data folder.
    std::string data_dir;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    /// A scene to load in place of launching the game.
    std::string scene;
    /// Where a scene's page bridge hears its page: "stdin" for standard input and output, or the port of a
    /// page host listening on the loopback address. Empty leaves the bridge unconnected.
    std::string page;
    /// Start in the launcher, which checks for updates and enters the game; else the game starts at once.
    bool launcher = false;

    // Not on the command line: each program decides.
    Display display = Display::kNone;
    bool use_keyring = false;
    /// Of the embedded server; its folder defaults to one inside the data folder.
    localserver::Settings local_server;
};

/// Declares the game's options on a command line that may have others.
void AddOptions(CLI::App& command_line, Options& options);

/// Reads the game's own command line. After --help or a mistake, both of which it prints, gives the exit
/// code.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options);

}  // namespace app
