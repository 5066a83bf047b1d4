/*
 * Takes the hall's pop-up notices through their looks: pushed chat and invitations first, then the
 * level-up, achievement and new-role displays. Each scene is raised, shot and dismissed before the
 * next, since they share one running client.
 */
#include "game/flow/grants.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/social/notice_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/social_pushes.h"

namespace test {
namespace {

using namespace game;

TEST_F(Tour, Notices) {
    LaunchToHall().WaitGone("MessagePanel");
    PushChat(opclient_t::SMSG_CHAT, 7, 1, "Snowball fight by the pond! 湖边见！");
    // The first byte of each name differs, so each invitation passes a different first argument;
    // only the name starting with T passes 2 as its last.
    for (const char* name : {"Juniper", "雪地里的小狐狸", "Ozzie", "TheLongestName", "Mallow"})
        PushInvitation(name[0], name, name[0] == 'T' ? 2 : 1);
    Shot("notices", 7);
    NoticePanel::Instance->FiniInvert();
    NoticePanel::Instance->InitAddPanel(7);
    Shot("friend_request");
}

TEST_F(Tour, Celebrations) {
    LaunchToHall().WaitGone("MessagePanel");
    GUIRoot::ShowGUI("LevelUpPanel", {14, 15});
    Shot("level_up", 1);
    game().Click("LevelUpPanel/bg");

    // The panel above was merely shown with 14 and 15; this brings the server's own record to the
    // same level 15.
    game().application().server().EditPlayer(self::player->guid(),
                                             [](kez::player_t& player) { player.set_level(15); });
    AchieveAnimation::AddHallAchieve(802, false);
    game().Wait("AchieveAnimation/Bottom/normal_res");
    Shot("achievement", 0.6f);
    game().Click("AchieveAnimation/Bottom/normal_res/content/ok_btn");

    const auto role = std::make_shared<kez::role_t>();
    role->set_template_id(2006);
    Grants{.roles = {role}}.Show({"HallPanel", "TopPanel"});
    Shot("new_role_arriving", 0.8f);
    // One reveal is shot twice, early and once it has gone on longer.
    Shot("new_role", 3);
    game().Click("RoleGetPanel/HechengPanel/Anchor_bottom/ok_btn");

    game().Click(InHall(hall_button::kAchievements));
    Shot("achievements");
}

}  // namespace
}  // namespace test
