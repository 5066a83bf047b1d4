#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/data/self.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/units/guid.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

constexpr char kContinue[] = "BattlePanel/end_panel/back";
constexpr char kCupScreen[] = "BattlePanel/cup_panel/bg";
constexpr char kDetailsRead[] = "BattlePanel/detail_panel/main_panel/ok_btn";
constexpr char kReturn[] = "BattlePanel/result_panel/baseboard/return";

class ResultsTour : public Tour {
protected:
    // Battles of ten seconds, so that the place rigged at their start is the place at their end.
    ResultsTour() { options_.local_server.battle.frames = 200; }
};

class TeamResultsTour : public Tour {
protected:
    // The places are set in this client's world, which the server's replay of the battle never sees, so the
    // server pays by the client's report; and the battle is ended as soon as they are set, before the robots
    // can change them (EndOnlineBattleNow).
    TeamResultsTour() { options_.local_server.battle.trust_reports = true; }
};

TEST_F(ResultsTour, ResultsOfAWin) {
    EnterOfflineBattle(Launch());
    game().Click("BattlePanel/topright/settings/pic");
    Shot("results_leave");
    game().Click("SelectPanel/double_panel/no");

    game::self::share_url = "https://example.org/join/4peOm2aHOJh";
    game::BattlePlayers::me->player.cup = 10;
    RigPlace(1);
    AwaitEnd(game());
    Shot("results_place");
    game().Click(kContinue);
    Shot("results_star_flying", 1.1f);
    Shot("results_star_won", 0.8f);
    game().Click(kCupScreen);
    Shot("results_detail");
    game().Click(kDetailsRead);
    Shot("results_table");
    game().Click("BattlePanel/result_panel/baseboard/me/hornor_icons/hor_item");
    Shot("results_honours");
    game().Click("BattlePanel/center/hornor_list_panel/hor_close");
    game().Click(kReturn);
}

TEST_F(ResultsTour, ResultsOfEachCupMove) {
    Launch();
    const std::tuple<const char*, int, int> moves[] = {{"results_tier_up", 7, 2},
                                                       {"results_star_lost", 20, 6},
                                                       {"results_tier_down", 18, 6},
                                                       {"results_level_up", 40, 1}};
    for (const auto& [name, cup, place] : moves) {
        EnterOfflineBattle(game());
        game::BattlePlayers::me->player.cup = cup;
        game::self::player->set_exp(0);  // Stays a beginner, for whom practice moves the cup.
        RigPlace(place);
        AwaitEnd(game());
        game().Click(kContinue);
        Shot(name, 0.9f);
        for (const char* button : {kCupScreen, kDetailsRead, kReturn}) game().Click(button);
    }
}

TEST_F(TeamResultsTour, ResultsOfTeams) {
    EnterTeamBattle(LaunchToHall());
    RigPlace(5);
    EndOnlineBattleNow(game());
    Shot("results_team_place");
    game().Click(kContinue);
    game().Click(kCupScreen);
    Shot("results_team_detail");

    // The local server holds no paid matches.
    auto paid = std::make_shared<protocol::game::smsg_match_battle_result>();
    paid->set_team_type(2);
    paid->mutable_battle_result()->add_player_guids(game::GuidNumber(game::self::guid));
    paid->mutable_battle_result()->add_winrate(625);
    paid->mutable_battle_result()->add_winlose(15000);
    game::Battle::smsg_Match_Battle_Result = paid;
    game().Click(kDetailsRead);
    Shot("results_team_table");
    EXPECT_NE(game().Tree("BattlePanel/result_panel").find("62.5%"), std::string::npos);
}

}  // namespace
}  // namespace test
