/*
 * Walks from the hall into the team screens and takes a named shot at each stop. The screens are
 * reached by clicks, then filled with protocol messages pushed as a server would send them,
 * written in protobuf text format, so the test itself fixes the names and numbers in the picture.
 * Each test launches the game anew, and a push comes only after the panel it is meant for has been
 * waited for.
 */
#include "game/data/self.h"
#include "game/lobby/social/team_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"

namespace test {
namespace {

using namespace game;
using namespace protocol::game;

constexpr const char* kTeamCard = "HallPanel/mode_panel/main_panel/mode_view/2";

// The doubled braces are fmt's escape for literal ones, so only guid, name and role are filled in.
// The name goes between single quotes as it is, so it must hold no quote or backslash.
std::string TeamMate(uint64_t guid, const std::string& name, int role) {
    return fmt::format(
        "member {{ member_type: 0 player {{ guid: {} name: '{}' role_id: {} role_level: 1 sex: 0 avatar: 0 "
        "toukuang: 0 region_id: 0 cup: 0 name_color: 0 }} }}",
        guid, name, role);
}

TEST_F(Tour, Teams) {
    LaunchToHall().WaitGone("MessagePanel");
    game().Click(InHall(hall_button::kPlay));
    Shot("team_mode", 1);
    game().Click(kTeamCard);
    game().Wait("TeamPanel/Team_type_panel");
    Shot("team_choice");

    game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
    game().Wait("TeamPanel/main_panel");
    game().StepSeconds(1);
    Push<smsg_team_other_join>(opclient_t::SMSG_TEAM_OTHER_JOIN, TeamMate(901, "雪地里的小狐狸", 1002));
    Push<smsg_team_other_join>(opclient_t::SMSG_TEAM_OTHER_JOIN, TeamMate(902, "TheLongestNameOfAll", 1003));
    // Sixteen of the widest letters, the most a player may choose, and a longer name that the server stored.
    Push<smsg_team_other_join>(opclient_t::SMSG_TEAM_OTHER_JOIN, TeamMate(905, "WWWWWWWWWWWWWWWW", 1001));
    Push<smsg_team_other_join>(opclient_t::SMSG_TEAM_OTHER_JOIN,
                               TeamMate(906, "MaximilianWoodworthMcMillanTheThird", 1002));
    game().StepSeconds(1);
    Push<smsg_team_tuijian>(
        opclient_t::SMSG_TEAM_TUIJIAN,
        "players { guid: 903 name: 'Juniper' sex: 0 avatar: 0 toukuang: 0 cup: 0 name_color: 0 } "
        "players { guid: 904 name: '松果' sex: 1 avatar: 0 toukuang: 0 cup: 0 name_color: 0 }");
    // 904 is the second player of the list pushed just above, and 901 in the chat below is the
    // first mate who joined, so both messages refer to guids that the client has already been
    // sent.
    Push<smsg_team_invert_from>(opclient_t::SMSG_TEAM_INVERT_FROM, "target_guid: 904");
    Push<smsg_team_chat>(opclient_t::SMSG_TEAM_CHAT, "player_guid: 901 text: 'Ready when you are! 准备好了'");
    // The shot waits until MessagePanel has gone, so that it does not lie over the team.
    game().WaitGone("MessagePanel", 8);
    Shot("team");
}

TEST_F(Tour, TeamList) {
    LaunchToHall().WaitGone("MessagePanel");
    game().Click(InHall(hall_button::kPlay));
    game().Click(kTeamCard);
    game().Click("TeamPanel/Team_type_panel/Teams/Join_btn");
    game().Wait("TeamPanel/TeamList_panel");
    game().StepSeconds(1);
    // Each piece ends in a space, which keeps the last number of one entry apart from the field
    // name of the next. The three entries appended below match "all: 3"; they share one team_id
    // and leader guid and differ in name, members and status.
    std::string teams = "count: 10 index: 0 all: 3 ";
    for (const auto& [name, members, status] :
         {std::tuple("Juniper", 2, 1), std::tuple("雪地里的小狐狸", 5, 1),
          std::tuple("TheLongestNameOfAll", 3, 2)}) {
        teams += fmt::format(
            "team_list {{ team_id: 1 leader {{ guid: 9 name: '{}' sex: 0 avatar: 0 toukuang: 0 "
            "cup: 0 name_color: 0 }} player_num: {} status: {} team_type: 1 }} ",
            name, members, status);
    }
    Push<smsg_team_list>(opclient_t::SMSG_TEAM_LIST, teams);
    Shot("team_list");
}

}  // namespace
}  // namespace test
