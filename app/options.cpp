/*
 * Turns the command line into an Options value. AddOptions binds plain options straight to fields,
 * while the server address, size and page pass through Read functions that check the text before
 * storing it. A refused text throws a CLI validation error, which ParseOptions catches and turns
 * into an exit code. Fields without an argument keep what the caller put there.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <string_view>

#include "engine/core/parse_number.h"

namespace app {
namespace {

constexpr int kLastLanguage = 2;
constexpr int kSmallestSide = 240;
constexpr int kLargestSide = 8192;

void ReadServerUrl(const std::string& url, Options& options) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        throw CLI::ValidationError("--server-url", "must start with http:// or https://");
    }
    // The closing slash matters because PointLauncherAt joins "assets" straight onto this address.
    options.server_url = url.ends_with('/') ? url : url + '/';
}

int ReadSide(std::string_view text) {
    // Text that is no number becomes 0, which falls below the smallest side and is refused like
    // any other bad size.
    const int side = engine::TryParseNumber<int>(text).value_or(0);
    if (side >= kSmallestSide && side <= kLargestSide) return side;
    throw CLI::ValidationError("--size", "must be like 1280x720, each side from " +
                                             std::to_string(kSmallestSide) + " to " +
                                             std::to_string(kLargestSide));
}

void ReadSize(std::string_view size, Options& options) {
    const size_t cross = size.find('x');
    options.width = ReadSide(size.substr(0, cross));
    // For "1280x720" the sides are 1280 and 720. A bare "1280" leaves the height empty, so
    // ReadSide refuses it.
    options.height = ReadSide(cross == std::string_view::npos ? "" : size.substr(cross + 1));
}

void ReadPage(const std::string& text, Options& options) {
    constexpr int kLargestPort = 65535;
    const int port = engine::TryParseNumber<int>(text).value_or(0);
    // "stdin" is no number and gives port 0, so it is compared as text first. The upper limit
    // keeps the port within the 16 bits that ConnectPage later parses it into.
    if (text != kPageOnStandardInput && (port <= 0 || port > kLargestPort))
        throw CLI::ValidationError("--page", "must be stdin or a port from 1 to 65535");
    options.page = text;
}

}  // namespace

void AddOptions(CLI::App& command_line, Options& options) {
    const auto add_text = [&](const char* name, auto read, const char* help) {
        // The callback holds a reference to options, which must therefore outlive the parsing.
        return command_line.add_option_function<std::string>(
            name, [&options, read](const std::string& text) { read(text, options); }, help);
    };
    command_line.add_option("--token", options.token, "Sign in as the player with this token")
        ->envname("GLIMMOCK_TOKEN");
    command_line.add_flag("--account", options.account, "Sign in with a name and password instead");
    add_text("--server-url", ReadServerUrl, "Play on this server instead of the built-in one")
        ->type_name("URL");
    command_line.add_option("--language", options.language, "0 or 1 for Chinese, 2 for English")
        ->check(CLI::Range(0, kLastLanguage));
    command_line.add_option("--data-dir", options.data_dir, "Keep settings, the log and local players here")
        ->type_name("FOLDER");
    command_line.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    add_text("--size", ReadSize, "The window's size (1280x720)")->type_name("WxH");
    // The leading "!" makes the flag store false, so --direct turns off a launcher that the caller
    // had turned on.
    command_line.add_flag("!--direct", options.launcher, "Start the game at once, without the launcher");
    command_line.add_option("--scene", options.scene, "Load this scene instead of launching the game")
        ->type_name("NAME");
    add_text("--page", ReadPage,
             "Let a web page drive the scene's avatar editor over stdin or this loopback port")
        ->type_name("stdin|PORT");
}

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
    CLI::App command_line("Glimmock, a snow-fight arena game");
    AddOptions(command_line, options);
    try {
        command_line.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives here as a ParseError, but its exit code is 0.
        return command_line.exit(error);
    }
    return std::nullopt;
}

}  // namespace app
