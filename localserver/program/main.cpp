/*
 * Runs the server from command-line options until SIGINT or SIGTERM arrives. The options overwrite
 * defaults already in the settings, which are then moved into the server. The main thread has
 * nothing more to do but wait for a signal, and returning from main destroys the server. An
 * exception on the way is printed and gives exit status 1.
 */
#include <signal.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/io/device.h"
#include "localserver/server.h"

namespace {

// Fixed, so that players find a restarted server where it was.
constexpr std::uint16_t kDefaultHttpPort = 7480;
constexpr std::uint16_t kDefaultGamePort = 7481;
constexpr std::uint16_t kDefaultBattlePort = 7482;

void DeclareOptions(CLI::App& app, localserver::Settings& settings) {
    // Options take these defaults when they are added, so this must come first. The help then
    // shows the values that the settings hold at this point, which is why main fills them in
    // before the call.
    app.option_defaults()->always_capture_default();
    app.add_option("--data-dir", settings.data_dir, "Folder of the players' database");
    app.add_option("--address", settings.address, "Numeric address to listen on");
    app.add_option("--http-port", settings.http_port, "Port of the server URL; 0 takes a free one");
    app.add_option("--game-port", settings.game_port, "TCP port of the game link; 0 takes a free one");
    app.add_option("--battle-port", settings.battle_port, "UDP port of the battle link; 0 takes a free one");
    app.add_option("--public-host", settings.public_host, "Host given to clients, if not the address");
    app.add_option("--public-battle-port", settings.public_battle_port,
                   "Battle port given to clients, if another");
    // The leading "!" makes a negative flag: giving it stores false, and leaving it out keeps the
    // setting's own value.
    app.add_flag("!--no-tutorial", settings.tutorial, "Start new players in the hall");
    app.add_option("--robots", settings.robots, "Robot players kept on the leaderboards")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--language", settings.language,
                   "Language of the server's mail: 0 or 1 Chinese, 2 English")
        ->check(CLI::Range(0, 2));

    localserver::BattleSettings& battle = settings.battle;
    app.add_option("--seats", battle.seats, "Players of a single battle, robots included");
    app.add_option("--teams", battle.teams, "Teams of a team battle");
    app.add_option("--team-size", battle.team_size, "Players of a team");
    app.add_option("--battle-frames", battle.frames, "Length of a battle in frames");
    // Runs during parsing, after this function has returned; the capture refers to the caller's
    // settings, which are still there. The default_str below is only help text, so without the
    // option the tick keeps the value it has in BattleSettings.
    const auto set_tick = [&battle](int milliseconds) {
        battle.tick = std::chrono::milliseconds(milliseconds);
    };
    app.add_option_function<int>("--tick-ms", set_tick, "Time between two frames")->default_str("50");
    const auto set_team_search = [&battle](int milliseconds) {
        battle.team_search = std::chrono::milliseconds(milliseconds);
    };
    app.add_option_function<int>("--team-search-ms", set_team_search,
                                 "How long a team looks for others before robots fill its battle")
        ->default_str("500");
}

/// Holds the stop signals back from this thread and every thread it starts, so that `sigwait` gets them.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the one that starts it, so this reaches only threads
    // started afterwards.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv) try {
    localserver::Settings settings{.data_dir = engine::io::DefaultDataDir("glimmock-server"),
                                   .http_port = kDefaultHttpPort,
                                   .game_port = kDefaultGamePort,
                                   .battle_port = kDefaultBattlePort};
    CLI::App app(
        "Glimmock's stand-in server, for playing together. Each player needs a --token of their own.");
    DeclareOptions(app, settings);
    // On --help or a bad option this macro returns from main with the parser's exit code, before
    // any server exists.
    CLI11_PARSE(app, argc, argv);

    // Must precede the server: a thread started with the signals unblocked could receive one, and
    // its default action would end the process without running destructors.
    const sigset_t stop_signals = BlockStopSignals();
    const localserver::Server server(std::move(settings));
    // The flush at the end matters when output goes to a pipe, as the main thread then blocks and
    // would leave the text in the buffer.
    std::cout << "Serving at " << server.url() << "\n"
              << "Join with: glimmock --server-url " << server.url() << " --token <a word of your own>"
              << std::endl;
    int signal = 0;
    sigwait(&stop_signals, &signal);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "glimmock-server: " << error.what() << "\n";
    return 1;
}
