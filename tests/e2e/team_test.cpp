/*
 * Drives the team screen of a running client, from the choice of a team through the room, its chat
 * and its invitations to the search for a battle. CreateTeam takes a test from launch to a room of
 * one. Where particular players, teams or errors are needed, server messages are pushed to the
 * client and the result is read off the screen. Such a push has to follow the server's own answer,
 * awaited through MaskPanel, or that answer could replace what was pushed. The last test runs a
 * server of its own, which it stops and starts again.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/widget.h"
#include "game/data/rules/profile_rules.h"
#include "game/data/self.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/state.h"
#include "game/lobby/social/team_panel.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "localserver/server.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"
#include "tests/support/free_port.h"

namespace test {
namespace {

using namespace game;
using namespace protocol::game;
using enum opclient_t;

constexpr const char* kTeamCard = "HallPanel/mode_panel/main_panel/mode_view/2";
constexpr const char* kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
const std::string kFace = "TeamPanel/main_panel/";
const std::string kStart = kFace + "Anchor_center/start_btn";

msg_team_player Player(uint64_t guid, const std::string& name) {
    msg_team_player player;
    player.set_guid(guid);
    player.set_name(name);
    // The five setters share one signature, so a list of member pointers can set them all to 0.
    for (auto set : {&msg_team_player::set_sex, &msg_team_player::set_avatar, &msg_team_player::set_toukuang,
                     &msg_team_player::set_cup, &msg_team_player::set_name_color})
        (player.*set)(0);
    return player;
}

// The order of the players matters: the client names each row by the player's place in this list,
// counted from 0.
smsg_team_tuijian Recommended(const std::vector<msg_team_player>& players) {
    smsg_team_tuijian reply;
    for (const msg_team_player& player : players) *reply.add_players() = player;
    return reply;
}

class Team : public GameTest {
protected:
    /// From the hall to a team of one.
    void CreateTeam(std::chrono::milliseconds search = std::chrono::milliseconds(200)) {
        // The server takes its settings at launch, so the length of the search must be set before.
        // The default of 200 ms finds a battle quickly, while a test that looks at the running
        // search passes a minute.
        options_.local_server.battle.team_search = search;
        LaunchToHall();
        game().Click(InHall(hall_button::kPlay));
        game().Click(kTeamCard);
        game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
        game().Wait(kFace);
    }
    std::string StartLabel() { return game().Text(kStart + "/Label"); }
};

// The room shows as many seats as the server's team holds, so that no seat shown stays closed.
TEST_F(Team, TheRoomHasASeatForEveryPlaceOfTheServersTeam) {
    CreateTeam();
    int seats = 0;
    // An active seat adds 1 and a hidden one 0.
    for (const Ref<Object>& seat : game().Find(kFace + "Ancheor_member/Grid")->children())
        seats += seat->active();
    // Taken from the server's default settings and not written as a number, so the test follows a
    // change of the team size.
    EXPECT_EQ(seats, localserver::Settings{}.battle.team_size);
}

TEST_F(Team, LeaderStartsAndCancelsAndLeavesOnlyWhenIdle) {
    // A minute is longer than the steps below take, so the search ends by the cancel and not by a
    // match.
    CreateTeam(std::chrono::minutes(1));
    EXPECT_EQ(TeamPanel::Instance->leader(), self::player->guid());
    EXPECT_TRUE(game().IsShown(kFace + "Ancheor_member/Grid/0/icon_title"));
    EXPECT_TRUE(game().IsShown(kFace + "Ancheor_member/Grid/1/add"));
    EXPECT_EQ(StartLabel(), "Start");

    game().Click(kStart);
    game().WaitUntil("the search", [] { return TeamPanel::Instance->matching(); });
    // The label counts upwards and starts at 1, so two seconds later it reads 3.
    EXPECT_EQ(StartLabel(), "Cancel(1s)");
    game().StepSeconds(2);
    EXPECT_EQ(StartLabel(), "Cancel(3s)");
    // During the search the way back is refused with a message, before any question is asked.
    game().Click(kBack);
    EXPECT_EQ(Toast(), ScriptText("ERROR_019"));
    EXPECT_FALSE(game().IsShown("SelectPanel"));

    // The same button that started the search now cancels it.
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
    // Nothing has been typed yet, so the press only brings a message.
    game().Click(kFace + "Anchor_bottom_left/chat_btn");
    EXPECT_EQ(Toast(), ScriptText("TeamPanel_011"));

    // An emoji outside the basic plane straddles the cut, so it goes whole.
    const std::string line = std::string(59, 'a') + "\xF0\x9F\x98\x80" + "[ff0000";
    // The 59 letters and the emoji's two UTF-16 units make 61, one more than fits. Keeping 60
    // would split the emoji, so the 59 letters remain, and the opened colour tag behind it falls
    // away too.
    game().Type(input, line);
    game().Click(kFace + "Anchor_bottom_left/chat_btn");
    game().Wait(kFace + "Anchor_left/chat_panel/ChatContent");
    // The line appears under the sender's name once the server has sent it back.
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
    // No team has been joined yet, so the hall comes back without the question that leaving a room
    // asks.
    game().Click(kBack);
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("TeamPanel"));
}

TEST_F(Team, ListedTeamsShowTheirCountAndAMatchingOneCannotBeJoined) {
    LaunchToHall();
    game().Click(InHall(hall_button::kPlay));
    game().Click(kTeamCard);
    game().Click("TeamPanel/Team_type_panel/Teams/Join_btn");
    game().Wait("TeamPanel/TeamList_panel/empty_info");
    // A count of none beside a list still shows both.
    smsg_team_list list;
    list.set_count(10);
    list.set_index(0);
    list.set_all(0);
    for (const auto& [leader, members, status] :
         {std::tuple(Player(7, "Ann"), 5, 1), {Player(8, "Bo"), 4, 2}}) {
        msg_team_info& team = *list.add_team_list();
        *team.mutable_leader() = leader;
        // The member count, 5 or 4, doubles as the team's id, so the two ids differ.
        team.set_team_id(members);
        team.set_team_type(1);
        team.set_player_num(members);
        // Status 1 leaves Ann's team open, while 2 marks Bo's as matching.
        team.set_status(status);
    }
    Push(SMSG_TEAM_LIST, list);
    const std::string grid = "TeamPanel/TeamList_panel/ScrollView/grid/";
    game().Wait(grid + "1");
    EXPECT_TRUE(game().IsShown("TeamPanel/TeamList_panel/empty_info"));
    EXPECT_EQ(game().Text(grid + "0/nameLabel"), "Ann");
    // A full team has its whole count in one colour. With 4 of 5 the number and the size are
    // coloured apart.
    EXPECT_EQ(game().Text(grid + "0/numLabel"), "[FFC000]5/5");
    EXPECT_EQ(game().Text(grid + "1/numLabel"), "[06FF00]4[FFFFFF]/5[-]");
    EXPECT_EQ(game().Find(grid + "0/Create_btn")->Get<Sprite>().sprite_name(), "b1_green");
    EXPECT_EQ(game().Find(grid + "1/Create_btn")->Get<Sprite>().sprite_name(), "Backpack_Buttons_4");
    // The other sprite only looks closed. The disabled hit box is what keeps a press from joining.
    EXPECT_FALSE(game().Find(grid + "1/Create_btn")->Get<HitBox>().enabled());
}

TEST_F(Team, RecommendationsSkipMembersAndKeepEachCountdownThroughARefresh) {
    CreateTeam();
    game().WaitGone("MaskPanel");  // The server's own recommendations.
    const std::string rows = kFace + "Anchor_right/invert_view/content/";
    const uint64_t own = self::player->guid();
    Push(SMSG_TEAM_TUIJIAN, Recommended({Player(own, "me"), Player(11, "Ann"), Player(12, "Bo")}));
    // Rows are named by the player's place in the list, which the member's place leaves out.
    game().Wait(rows + "2");
    EXPECT_EQ(game().Text(rows + "1/name"), "Ann");
    EXPECT_EQ(game().Text(rows + "2/name"), "Bo");
    EXPECT_FALSE(game().Find(rows + "0"));

    // The answer names the invited player by guid, so Bo's row starts to count although no button
    // was pressed, and Ann's stays as it was.
    Push<smsg_team_invert_from>(SMSG_TEAM_INVERT_FROM, "target_guid: 12");
    EXPECT_EQ(game().Text(rows + "2/invert_btn/Label"), "Invite(30s)");
    EXPECT_EQ(game().Text(rows + "1/invert_btn/Label"), "Invite");
    // A player asked by another team already starts the count for the one invited last.
    game().Click(rows + "1/invert_btn");
    // This error carries no guid. The client has to remember whom it asked last, here Ann, whose
    // button was pressed just before.
    Push<smsg_error>(SMSG_ERROR, "code: 50207");
    EXPECT_EQ(game().Text(rows + "1/invert_btn/Label"), "Invite(30s)");

    game().StepSeconds(2);
    const std::string left = game().Text(rows + "2/invert_btn/Label");
    // The count must have moved by now, or a countdown restarted by the refresh would look the
    // same as one that was kept.
    EXPECT_NE(left, "Invite(30s)");
    Push(SMSG_TEAM_TUIJIAN, Recommended({Player(12, "Bo")}));
    // Bo has moved from place 2 to place 0 and his count came along, so it belongs to the player
    // and not to the row.
    EXPECT_EQ(game().Text(rows + "0/invert_btn/Label"), left);
    EXPECT_FALSE(game().IsShown(rows + "2"));
}

TEST_F(Team, AnInvitationRowShowsANameOfTheLongestLengthWholeAndClearOfItsButton) {
    CreateTeam();
    game().WaitGone("MaskPanel");
    const std::string row = kFace + "Anchor_right/invert_view/content/0/";
    const std::string longest = "SnowdropToboggan";
    // Ties the sample to the rule: if the longest allowed name changes, this stops the test before
    // it measures the wrong length.
    ASSERT_EQ(longest.size(), rules::kLongestName);
    for (const std::string& shown : {std::string("SneakyMoose"), longest}) {
        Push(SMSG_TEAM_TUIJIAN, Recommended({Player(11, shown)}));
        game().Wait(row + "name");
        const Object& label = *game().Find(row + "name");
        const Label& text = label.Get<Label>();
        // The row of the round before can satisfy the wait, so the text is checked before anything
        // is measured.
        ASSERT_EQ(text.text(), shown);
        // The width the text needs is held against the width of the label's box.
        EXPECT_LE(text.MeasureWidth(shown), text.size().x) << shown << " is cut";
        // An empty intersection means that the label and the button share no area.
        EXPECT_TRUE(Area(label).Intersection(Area(*game().Find(row + "invert_btn"))).empty()) << shown;
    }
}

// The seat card's art: a rim round its face, and a lip below it.
constexpr float kCardRim = 4;
constexpr float kCardLip = 12;

TEST_F(Team, ASeatShowsTheLongestNameInTheWidestLettersWholeOnItsCardBelowThePortrait) {
    CreateTeam();
    // A full-length name of nothing but W takes more room than ordinary names of that length.
    const std::string widest(rules::kLongestName, 'W');
    // The message is written in protobuf's text form. The doubled braces are fmt's way to print a
    // single one.
    Push<smsg_team_other_join>(
        SMSG_TEAM_OTHER_JOIN,
        fmt::format(
            "member {{ member_type: 0 player {{ guid: 11 name: '{}' role_id: 1001 role_level: 1 sex: 0 "
            "avatar: 0 toukuang: 0 region_id: 0 cup: 0 name_color: 0 }} }}",
            widest));
    // Seat 0 belongs to the player, who leads, so the newcomer is looked up on seat 1.
    const std::string seat = kFace + "Ancheor_member/Grid/1";
    game().Wait(seat + "/name");
    const Label& name = game().Find(seat + "/name")->Get<Label>();
    ASSERT_EQ(name.text(), widest);
    // Laid out with the label's font size and wrap width but with no limit on height. If the lines
    // then stand taller than the label, part of the name would be missing.
    const engine::ui::TextLayout whole = engine::ui::LayOutText(
        engine::ui::ParsePlain(widest),
        {.font_size = static_cast<float>(name.font_size()), .wrap_width = name.size().x});
    EXPECT_LE(whole.size.y, name.size().y) << "the name is cut short";

    // The label's box can be larger than its letters, so the printed size is set around the centre
    // of the box to get the area the letters cover.
    const engine::ui::Rect printed =
        engine::ui::Rect::Around(Area(seat + "/name").center(), name.printed_size());
    const engine::ui::Rect face =
        Area(seat).Inset({.left = kCardRim, .top = kCardRim, .right = kCardRim, .bottom = kCardLip});
    // The intersection equals the printed area only if that area lies wholly within the face.
    EXPECT_EQ(printed.Intersection(face), printed) << "the name runs onto the card's edge";
    // With y pointing up, this compares the top of the name with the bottom of the portrait.
    EXPECT_LE(printed.max.y, Area(seat + "/icon").min.y) << "the name runs under the portrait";
}

TEST_F(Team, TheFriendsPageListsTheFriendsAmongThoseFreeToJoin) {
    CreateTeam();
    game().WaitGone("MaskPanel");
    const std::string tabs = kFace + "Anchor_right/";
    const std::string rows = tabs + "invert_view/content/";
    // Set before the tab is opened, so that Bo, with guid 12, is the only friend the page can
    // find.
    self::friend_guids = {12};
    game().Click(tabs + "friend_btn");
    game().WaitGone("MaskPanel");  // The server's own answer, which finds nobody.
    EXPECT_TRUE(game().IsShown(tabs + "friend_btn/tip"));
    EXPECT_FALSE(game().IsShown(tabs + "random_btn/tip"));
    Push(SMSG_TEAM_TUIJIAN, Recommended({Player(11, "Ann"), Player(12, "Bo")}));
    // Bo keeps place 1 from the full list. Ann is no friend, so place 0 gets no row and the rest
    // are not renumbered.
    game().Wait(rows + "1");
    EXPECT_EQ(game().Text(rows + "1/name"), "Bo");
    EXPECT_FALSE(game().Find(rows + "0"));
    game().Click(rows + "1/invert_btn");
    Push<smsg_team_invert_from>(SMSG_TEAM_INVERT_FROM, "target_guid: 12");
    EXPECT_EQ(game().Text(rows + "1/invert_btn/Label"), "Invite(30s)");

    // The same two players are sent again, but with no friends left the page has nobody to show.
    self::friend_guids.clear();
    Push(SMSG_TEAM_TUIJIAN, Recommended({Player(11, "Ann"), Player(12, "Bo")}));
    EXPECT_TRUE(game().IsShown(tabs + "empty_tip"));
    game().Click(tabs + "random_btn");
    game().WaitGone("MaskPanel");
    Push(SMSG_TEAM_TUIJIAN, Recommended({Player(11, "Ann"), Player(12, "Bo")}));
    // The random page does not filter by friendship, so Ann is back at place 0.
    EXPECT_EQ(game().Text(rows + "0/name"), "Ann");
    EXPECT_FALSE(game().IsShown(tabs + "empty_tip"));
}

TEST_F(Team, AServerLostWhileMatchingLeavesAUsableHallOnceItIsBack) {
    Launch();  // Sets the asset roots, from which a server reads its tables.
    Quit();
    // Started again on the same ports, which must stay free while it is down.
    localserver::Settings settings{.data_dir = data_.path() + "/own_server",
                                   .http_port = FreePort(),
                                   .game_port = FreePort(),
                                   .battle_port = FreePort(),
                                   .tutorial = false};
    // The search has to be still running when the server goes down.
    settings.battle.team_search = std::chrono::minutes(1);
    std::optional<localserver::Server> server(settings);
    // The address must be in the options before CreateTeam launches the client, which then
    // connects to this server.
    options_.server_url = server->url();
    CreateTeam();
    game().Click(kStart);
    game().WaitUntil("the search", [] { return TeamPanel::Instance->matching(); });

    // Copied while the server still lives, since the reference ends with it. The restart gets the
    // same ports and data folder, so the client finds its server and its account again.
    settings = server->settings();
    server.reset();
    game().Wait("SelectPanel");
    // The server has to be back before the button is pressed, because the press sends the client
    // to connect again.
    server.emplace(settings);
    game().Click("SelectPanel/single_panel/single");
    game().WaitGone("MaskPanel");
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("TeamPanel"));
    // Going all the way into a new room shows that nothing of the broken search still blocks the
    // client.
    game().Click(InHall(hall_button::kPlay));
    game().Click(kTeamCard);
    game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game().Wait(kFace);
}

}  // namespace
}  // namespace test
