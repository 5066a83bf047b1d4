/*
 * Takes a test from the hall into an online battle, on to its end and back through the result
 * panels. Entering sends the request and waits for the battle; the ending helpers build on
 * AwaitEnd, which outlasts the frames still to come. RigPlace settles the standings beforehand by
 * writing the scores itself.
 */
#include "tests/driver/battle_ending.h"

#include <algorithm>
#include <array>

#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/data/self.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/net/message.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/team.pb.h"
#include "localserver/server.h"
#include "tests/driver/battle_entry.h"

namespace test {
namespace {

using namespace game;
using namespace protocol::game;
using enum opclient_t;

// For offers that no screen answers: the handler stores the battle's code before it opens the two
// connections. `Offer` must be the message that belongs to the opcode.
template <class Offer>
void TakeSeat(Driver& game, opclient_t offer_opcode) {
    const auto connect = [](const Offer& offer) {
        self::battle_code = offer.code();
        BattleStateTcp::Init(offer.tcp_ip(), offer.tcp_port());
        BattleTcp::Connect(offer.udp_ip(), offer.udp_port());
    };
    // Kept in a local so that it lasts through the wait below.
    const Subscription listening = Message::register_net_handle(offer_opcode, {kForever, connect});
    AwaitBattle(game);
}

}  // namespace

void EnterSingleBattle(Driver& game) {
    GameTcp::Send(CMSG_SINGLE_BATTLE, {SMSG_SINGLE_BATTLE});
    TakeSeat<smsg_single_battle>(game, SMSG_SINGLE_BATTLE);
}

// The team screen, which the hall opens for the new team, takes the seat.
void EnterTeamBattle(Driver& game) {
    cmsg_team_create create;
    create.set_team_type(1);
    GameTcp::Send(CMSG_TEAM_CREATE, create);
    game.Wait("TeamPanel/main_panel");
    cmsg_hall_match_team match;
    match.set_team_id(0);
    match.set_op(1);
    GameTcp::Send(CMSG_MATCH_TEAM_OP, match, {SMSG_MATCH_TEAM_NOTICE});
    AwaitBattle(game);
}

// Needs a place from 1 to the number of players. The others fill the remaining places in list
// order. With four players and place 2 they get 1, 3 and 4; the local player has two behind, so a
// score of 370 * 3 = 1110, `sha` 4 and `die` 2.
void RigPlace(int place) {
    constexpr int kGap = 370;
    const int last = static_cast<int>(BattlePlayers::players_list.size());
    int next = 1;
    for (const auto& unit : BattlePlayers::players_list) {
        if (next == place) ++next;
        const int players_behind = last - (unit->is_local() ? place : next++);
        unit->player.score = kGap * (players_behind + 1);
        unit->player.sha = 2 * players_behind;
        unit->player.max_lsha = unit->player.sha;
        unit->player.die = last - players_behind;
    }
}

void AwaitEnd(Driver& game) {
    // The frames still to come, with the server's finish and a little to spare.
    constexpr float kFrameSeconds = 0.05f;
    constexpr float kSpareSeconds = 10;
    // An online battle's clock on screen counts down from the battles' own length, whatever the server's is.
    const double length = Battle::is_online ? game.application().server().settings().battle.frames
                                            : Battle::exTime + Battle::turnTime * 60 / kFrameSeconds;
    // Offline, a `turnTime` of 5 makes 6000 frames, plus `exTime`. With 200 frames left the
    // patience is 200 * 0.05 + 10 = 20 seconds; a battle past its length still gets the spare 10.
    const double frames_left = length - BattlePlayers::zhen;
    const float patience = static_cast<float>(std::max(0.0, frames_left)) * kFrameSeconds + kSpareSeconds;
    if (Battle::is_online) {
        // The patience counts real seconds here, cut to whole ones.
        game.AwaitInRealTime(
            "the battle's end", [] { return Battle::is_end; },
            std::chrono::seconds(static_cast<int>(patience)));
    } else {
        game.WaitUntil(
            "the battle's end", [] { return Battle::is_end; }, patience);
    }
    game.Wait("BattlePanel/end_panel");
    game.StepSeconds(1.1f);
}

void EndOnlineBattleNow(Driver& game) {
    if (!Battle::is_online) throw DriverError("an offline battle ends by its clock alone");
    game.application().server().CallTime();
    // Returns as soon as the end is seen, so the patience for the full length costs nothing.
    AwaitEnd(game);
}

void OpenResultList(Driver& game) {
    constexpr char kCup[] = "BattlePanel/cup_panel/bg";
    game.Click("BattlePanel/end_panel/back");
    // The cup panel may be absent, and is clicked away only if it is up.
    if (game.IsShown(kCup)) game.Click(kCup);
    game.Click("BattlePanel/detail_panel/main_panel/ok_btn");
    game.Wait("BattlePanel/result_panel");
}

void ReturnThroughResults(Driver& game) {
    AwaitEnd(game);
    OpenResultList(game);
    game.Click("BattlePanel/result_panel/baseboard/return");
    game.Wait("HallPanel");
    game.WaitGone("LoadPanel");
    DismissCelebrations(game);
}

// Waits before each look, since closing one celebration may bring up another. It returns once a
// pause has passed with neither button shown; if both are, the level-up goes first.
void DismissCelebrations(Driver& game) {
    constexpr float kEntranceSeconds = 2;
    constexpr std::array kButtons = {"LevelUpPanel/bg", "AchieveAnimation/Bottom/normal_res/content/ok_btn"};
    for (;;) {
        game.StepSeconds(kEntranceSeconds);
        const auto shown =
            std::ranges::find_if(kButtons, [&](const char* path) { return game.IsShown(path); });
        if (shown == kButtons.end()) return;
        game.Click(*shown);
    }
}

}  // namespace test
