#include <poll.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>
#include <set>

#include "engine/ui/label.h"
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
  t   form a team on the team screen
  i   invite the first player that the team screen recommends
  a   accept the newest invitation in the hall
  h   say "hello team" in the team's chat
  g   start the team's match, as its leader
  c   cheat: change the own score in this client alone)";

const std::string kTeam = "TeamPanel/main_panel/";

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

void FormTeam(Driver& game) {
    test::AskForOnlineBattle(game, "2");
    game.Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game.Wait(kTeam);
    SayOnce("formed a team");
}

void Invite(Driver& game) {
    const std::string row = kTeam + "Anchor_right/invert_view/content/0";
    game.Wait(row);
    const std::string name = game.Text(row + "/name");
    game.Click(row + "/invert_btn");
    // On a loaded machine the first second may be gone before the label is read.
    static const std::regex kCountdown(R"(\(\d+s\))");
    game.WaitUntil("the countdown",
                   [&] { return std::regex_search(game.Text(row + "/invert_btn/Label"), kCountdown); });
    SayOnce("invited " + name);
}

void Accept(Driver& game) {
    game.Click("NoticePanel/Anchor_right/invert_view/grid/0/ok_btn");
    game.Wait(kTeam);
    SayOnce("joined a team");
}

/// Says who is in the team and the team's last line, whenever either changes.
void Watch(Driver& game) {
    if (!game.IsShown(kTeam)) return;
    std::string members;
    int count = 0;
    for (int slot = 0; slot < 5; ++slot) {
        const std::string name = kTeam + "Ancheor_member/Grid/" + std::to_string(slot) + "/name";
        if (!game.IsShown(name)) continue;
        members += (members.empty() ? "" : ", ") + game.Text(name);
        ++count;
    }
    SayOnce(fmt::format("team of {}: {}", count, members));
    const std::string line = game.Text(kTeam + "Anchor_left/chat_panel/ChatContent");
    if (!line.empty()) SayOnce("heard " + line);
}

void EnterBattle(Driver& game) {
    game.Wait("HallPanel");
    game.WaitGone("LoadPanel");
    SayOnce("in the hall");
    while (!game::BattlePlayers::start) {
        game.Step();
        Watch(game);
        switch (ReadOrder(static_cast<int>(Driver::kFrame * 1000))) {
            case 's':
                test::AskForOnlineBattle(game);
                break;
            case 'r':
                Rejoin(game);
                break;
            case 't':
                FormTeam(game);
                break;
            case 'i':
                Invite(game);
                break;
            case 'a':
                Accept(game);
                break;
            case 'h':
                game.Type(kTeam + "Anchor_bottom_left/chat_input", "hello team");
                game.Click(kTeam + "Anchor_bottom_left/chat_btn");
                break;
            case 'g':
                game.Click(kTeam + "Anchor_center/start_btn");
                break;
            default:
                break;
        }
    }
    test::AwaitBattle(game);
    SayOnce("in the battle");
    SayOnce(fmt::format("in camp {}", BattlePlayers::self_camp));
}

/// The last of the end screens lists everyone in the order of the result.
void ReadResults(Driver& game) {
    game.Wait("BattlePanel/end_panel");
    game.StepSeconds(1.1f);
    game.Click("BattlePanel/end_panel/back");
    game.Wait("BattlePanel/cup_panel");
    game.Click("BattlePanel/cup_panel/bg");
    game.Click("BattlePanel/detail_panel/main_panel/ok_btn");
    const auto rows = game.Find("BattlePanel/result_panel/baseboard/Panel/view_01/content");
    std::string order;
    for (int row = 0; rows && row < rows->child_count(); ++row)
        order += (order.empty() ? "" : ", ") + rows->child(row).Get<engine::ui::Label>("name").text();
    SayOnce("result order: " + order);
}

void Fight(Driver& game) {
    test::Brawler brawler(game);
    // An order to fall out of step is taken even while the client catches up, which on a busy machine may
    // last the whole battle, and carried out once the client has a unit of its own.
    bool fall_out_of_step = false;
    while (!Battle::is_end) {
        brawler.Act();
        if (brawler.deeds().moved) SayOnce("moved");
        if (brawler.deeds().threw) SayOnce("threw");
        if (brawler.deeds().picked_talent) SayOnce("picked a talent");
        if (ReadOrder(0) == 'c') fall_out_of_step = true;
        if (fall_out_of_step && BattlePlayers::me) {
            ++BattlePlayers::me->player.score;
            fall_out_of_step = false;
        }
    }
    SayOnce(fmt::format("ended at frame {}", BattlePlayers::zhen));
    if (BattlePlayers::battle_type == battle_kind::kTeam) ReadResults(game);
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
