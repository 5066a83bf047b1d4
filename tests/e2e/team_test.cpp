#include <gmock/gmock.h>

#include "game/data/self.h"
#include "game/flow/state.h"
#include "game/lobby/social/team_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "localserver/server.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;

constexpr const char* kTeamCard = "HallPanel/mode_panel/main_panel/mode_view/2";
constexpr const char* kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
const std::string kFace = "TeamPanel/main_panel/";
const std::string kStart = kFace + "Anchor_center/start_btn";

class Team : public GameTest {
protected:
    /// From the hall to a team of one.
    void CreateTeam(std::chrono::milliseconds search = std::chrono::milliseconds(200)) {
        options_.local_server.battle.team_search = search;
        LaunchToHall();
        game().Click(InHall(hall_button::kPlay));
        game().Click(kTeamCard);
        game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
        game().Wait(kFace);
    }
    std::string StartLabel() { return game().Text(kStart + "/Label"); }
};

TEST_F(Team, LeaderStartsAndCancelsAndLeavesOnlyWhenIdle) {
    CreateTeam(std::chrono::minutes(1));
    EXPECT_EQ(TeamPanel::Instance->leader(), self::player->guid());
    EXPECT_TRUE(game().IsShown(kFace + "Ancheor_member/Grid/0/icon_title"));
    EXPECT_TRUE(game().IsShown(kFace + "Ancheor_member/Grid/1/add"));
    EXPECT_EQ(StartLabel(), "Start");

    game().Click(kStart);
    game().WaitUntil("the search", [] { return TeamPanel::Instance->matching(); });
    EXPECT_EQ(StartLabel(), "Cancel(1s)");
    game().StepSeconds(2);
    EXPECT_EQ(StartLabel(), "Cancel(3s)");
    game().Click(kBack);
    EXPECT_EQ(Toast(), ScriptText("ERROR_019"));
    EXPECT_FALSE(game().IsShown("SelectPanel"));

    game().Click(kStart);
    game().WaitUntil("the end of the search", [] { return !TeamPanel::Instance->matching(); });
    EXPECT_EQ(StartLabel(), "Start");
    game().Click(kBack);
    game().Click("SelectPanel/double_panel/yes");
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("TeamPanel"));
    EXPECT_FALSE(GUIRoot::HasGUI("BackPanel"));
}

TEST_F(Team, FoundMatchTakesTheTeamIntoABattleFromTheHall) {
    CreateTeam();
    game().Click(kStart);
    game().WaitUntil("the team battle", [] { return State::cur_state == GameState::ss_battle; });
    EXPECT_FALSE(GUIRoot::HasGUI("TeamPanel"));
    EXPECT_FALSE(self::battle_code.empty());
}

TEST_F(Team, ChatIsCutToSixtyUnitsAndShownWhenTheServerEchoesIt) {
    CreateTeam();
    const std::string input = kFace + "Anchor_bottom_left/chat_input";
    game().Click(kFace + "Anchor_bottom_left/chat_btn");
    EXPECT_EQ(Toast(), ScriptText("TeamPanel_011"));

    // An emoji outside the basic plane straddles the cut, so it goes whole.
    const std::string line = std::string(59, 'a') + "\xF0\x9F\x98\x80" + "[ff0000";
    game().Type(input, line);
    game().Click(kFace + "Anchor_bottom_left/chat_btn");
    game().Wait(kFace + "Anchor_left/chat_panel/ChatContent");
    game().WaitUntil("the echo", [&] {
        return game().Text(kFace + "Anchor_left/chat_panel/ChatContent") ==
               self::player->name() + ":" + std::string(59, 'a');
    });
    EXPECT_EQ(game().Text(input), "");
}

TEST_F(Team, BackFromTheChoiceOrTheListGoesStraightToTheHall) {
    LaunchToHall();
    game().Click(InHall(hall_button::kPlay));
    game().Click(kTeamCard);
    game().Click("TeamPanel/Team_type_panel/Teams/Join_btn");
    game().Wait("TeamPanel/TeamList_panel/empty_info");
    EXPECT_TRUE(game().IsShown("TeamPanel/TeamList_panel/left_panel/free_t_btn/highlight"));
    game().Click(kBack);
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("TeamPanel"));
}

TEST_F(Team, AServerLostWhileMatchingLeavesAUsableHallOnceItIsBack) {
    Launch();  // Sets the asset roots, from which a server reads its tables.
    Quit();
    localserver::Settings settings{.data_dir = data_.path() + "/own_server", .tutorial = false};
    settings.battle.team_search = std::chrono::minutes(1);
    std::optional<localserver::Server> server(settings);
    options_.server_url = server->url();
    CreateTeam();
    game().Click(kStart);
    game().WaitUntil("the search", [] { return TeamPanel::Instance->matching(); });

    settings = server->settings();
    server.reset();
    game().Wait("SelectPanel");
    server.emplace(settings);
    game().Click("SelectPanel/single_panel/single");
    game().WaitGone("MaskPanel");
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("TeamPanel"));
    game().Click(InHall(hall_button::kPlay));
    game().Click(kTeamCard);
    game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game().Wait(kFace);
}

}  // namespace
}  // namespace test
