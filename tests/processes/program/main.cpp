#include <poll.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <set>

#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/shell_hooks.h"
#include "tests/driver/battle_entry.h"
#include "tests/e2e/support/brawler.h"

namespace {

using namespace game;
using test::Driver;

constexpr char kHelp[] =
    R"(It waits in the hall, and prints what it achieves. Orders are letters on standard input:
  s   ask for a single battle
  r   accept the hall's offer to rejoin one
  c   cheat: change the own score in this client alone)";

/// The next order, or 0 when none comes in time.
char ReadOrder(int wait_ms) {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    char order = 0;
    if (poll(&input, 1, wait_ms) > 0 && read(STDIN_FILENO, &order, 1) != 1)
        throw test::DriverError("standard input has ended");
    return order;
}

void SayOnce(const std::string& news) {
    static std::set<std::string> said;
    if (said.insert(news).second) std::cout << news << std::endl;
}

void Rejoin(Driver& game) {
    game.Wait("SelectPanel");
    if (game.Text("SelectPanel/des") != ScriptText("HallPanel_021"))
        throw test::DriverError("the hall offers no battle to rejoin. On screen:\n" + game.Tree());
    game.Click("SelectPanel/single_panel/single");
}

void EnterBattle(Driver& game) {
    game.Wait("HallPanel");
    game.WaitGone("LoadPanel");
    SayOnce("in the hall");
    char order = 0;
    while (order != 's' && order != 'r') {
        game.Step();
        order = ReadOrder(static_cast<int>(Driver::kFrame * 1000));
    }
    order == 'r' ? Rejoin(game) : test::AskForOnlineBattle(game);
    test::AwaitBattle(game);
    SayOnce("in the battle");
}

void Fight(Driver& game) {
    test::Brawler brawler(game);
    while (!Battle::is_end) {
        brawler.Act();
        if (brawler.deeds().moved) SayOnce("moved");
        if (brawler.deeds().threw) SayOnce("threw");
        if (brawler.deeds().picked_talent) SayOnce("picked a talent");
        if (BattlePlayers::me && !BattlePlayers::jiasu && ReadOrder(0) == 'c')
            ++BattlePlayers::me->player.score;
    }
    SayOnce(fmt::format("ended at frame {}", BattlePlayers::zhen));
    game.WaitUntil("the rewards", [] { return self::player->battle_num() > 0; });
    SayOnce(fmt::format("battles paid: {}", self::player->battle_num()));
}

}  // namespace

int main(int argc, char** argv) try {
    app::Options options{.display = app::Display::kOffScreen};
    CLI::App command_line("A client that plays one online battle of Glimmock off screen.");
    command_line.footer(kHelp);
    app::AddOptions(command_line, options);
    command_line.get_option("--data-dir")->required();
    CLI11_PARSE(command_line, argc, argv);

    Driver game(options);
    EnterBattle(game);
    Fight(game);
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "glimmock-bot: " << error.what() << '\n';
    return EXIT_FAILURE;
}
