/*
 * Plays one online battle in an off-screen client, from the hall to the rewards, steered by single
 * letters on standard input. EnterBattle steps the game and carries out orders until the battle
 * has started, then Fight plays it to the end and waits for the pay. Both tell their progress
 * through SayOnce, so that another process can follow it on standard output. The two stages run
 * once, in this order, and an exception from either ends the program with a message on standard
 * error.
 */
#include <poll.h>
#include <unistd.h>

#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <set>

#include "engine/ui/label.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/data/self.h"
#include "game/data/tables/text_tables.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/battle_entry.h"
#include "tests/processes/program/steps/team_steps.h"

namespace {

using namespace game;
using test::Driver;
namespace steps = test::steps;

constexpr char kHelp[] =
    R"(It waits in the hall, and prints what it achieves. Orders are letters on standard input:
  s   ask for a single battle
  r   accept the hall's offer to rejoin one
  t   form a team on the team screen
  i   invite the first player that the team screen recommends
  a   accept the newest invitation in the hall
  h   say "hello team" in the team's chat
  g   start the team's match, as its leader
  c   cheat: count one death more in this client alone)";

/// The next order, or 0 when none comes in time.
char ReadOrder(int wait_ms) {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    char order = 0;
    // A closed pipe counts as readable for poll, and read then returns 0, so the end of input
    // throws instead of passing for a frame without an order. Since read takes one byte straight
    // from the descriptor, letters sent together stay there for the next poll to find.
    if (poll(&input, 1, wait_ms) > 0 && read(STDIN_FILENO, &order, 1) != 1)
        throw test::DriverError("standard input has ended");
    return order;
}

// Prints a line the first time it comes up in the life of the process, which lets callers repeat
// their news on each frame. The set keeps what was said, and std::endl flushes, so that a reader
// at the other end of a pipe gets the line at once.
void SayOnce(const std::string& news) {
    static std::set<std::string> said;
    if (said.insert(news).second) std::cout << news << std::endl;
}

void Rejoin(Driver& game) {
    game.Wait("SelectPanel");
    // SelectPanel serves for other questions too, so the text is compared before the click, which
    // would otherwise agree to whatever the dialog asks.
    if (game.Text("SelectPanel/des") != ScriptText("HallPanel_021"))
        throw test::DriverError("the hall offers no battle to rejoin. On screen:\n" + game.Tree());
    game.Click("SelectPanel/single_panel/single");
}

/// Says who is in the team and the team's last line, whenever either changes.
void Watch(Driver& game) {
    const std::vector<std::string> members = steps::TeamMembers(game);
    if (members.empty()) return;
    SayOnce(fmt::format("team of {}: {}", members.size(), fmt::join(members, ", ")));
    if (const std::string line = steps::TeamLine(game); !line.empty()) SayOnce("heard " + line);
}

void EnterBattle(Driver& game) {
    game.Wait("HallPanel");
    game.WaitGone("LoadPanel");
    SayOnce("in the hall");
    while (!game::BattlePlayers::start) {
        game.Step();
        Watch(game);
        // The wait of at most one frame paces the loop close to real time, and an order cuts it
        // short. Bytes that are no order, such as line ends, fall through to the default case.
        switch (ReadOrder(static_cast<int>(Driver::kFrame * 1000))) {
            case 's':
                test::AskForOnlineBattle(game);
                break;
            case 'r':
                Rejoin(game);
                break;
            case 't':
                steps::FormTeam(game);
                SayOnce("formed a team");
                break;
            case 'i':
                SayOnce("invited " + steps::Invite(game));
                break;
            case 'a':
                steps::AcceptInvitation(game);
                SayOnce("joined a team");
                break;
            case 'h':
                steps::SayToTeam(game, "hello team");
                break;
            case 'g':
                steps::StartMatch(game);
                break;
            default:
                break;
        }
    }
    test::AwaitBattle(game);
    SayOnce("in the battle");
    SayOnce(fmt::format("in camp {}", BattlePlayers::self_camp));
}

void Fight(Driver& game) {
    // An order to fall out of step is taken even while the client catches up, which on a busy machine may
    // last the whole battle, and carried out on each world that the client builds: a rebuilt one starts in
    // step again. The count of deaths only ever grows, so the difference lasts, where one point of score may
    // be rounded away when a third of it is lost.
    bool fall_out_of_step = false;
    // The player object that already has its extra death. Holding it keeps its address from being
    // reused, so a rebuilt world's player compares as different and gets its own single increment.
    std::shared_ptr<BattleAnimalPlayer> cheated;
    const int end = steps::FightToTheEnd(game, [&](const test::Brawler& brawler) {
        if (brawler.deeds().moved) SayOnce("moved");
        if (brawler.deeds().threw) SayOnce("threw");
        if (brawler.deeds().picked_talent) SayOnce("picked a talent");
        // A wait of 0 never holds up the fight. Letters other than c are read here and dropped.
        if (ReadOrder(0) == 'c') fall_out_of_step = true;
        if (fall_out_of_step && BattlePlayers::me && BattlePlayers::me != cheated) {
            ++BattlePlayers::me->player.die;
            cheated = BattlePlayers::me;
        }
    });
    SayOnce(fmt::format("ended at frame {}", end));
    if (BattlePlayers::battle_type == battle_kind::kTeam)
        SayOnce(fmt::format("result order: {}", fmt::join(steps::ReadResultOrder(game), ", ")));
    // Any count above zero ends this wait, so it marks the pay for this battle only if the player
    // had none paid before.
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
