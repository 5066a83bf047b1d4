/*
 * Walks the hall's pages about the player's own belongings and progress, shooting each one. The
 * tests for roles, tasks and the bag launch once to learn the player's guid, edit that player's
 * record on the local server, then launch again so that the hall is entered with the edited
 * record. The other two open their pages on the record as it stands.
 */
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;

// Serves both as the sign that the roles page is up and as the prefix of the path to one role's
// icon.
const std::string kRoster = "RolePanel/Anchor_right/pack_panel/role_view/content/role_res";

TEST_F(Tour, Roles) {
    LaunchToHall().WaitGone("MessagePanel");
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_gold(90);
        // Ids and counts are parallel lists, so each added id needs its count added in the same
        // step.
        player.add_item_id(10001001);
        player.add_item_num(7);
    });
    LaunchToHall().WaitGone("MessagePanel");
    game().Click(InHall(hall_button::kRoles));
    game().Wait(kRoster);
    Shot("roles");
    game().Click(kRoster + "/role_icon/1001");
    Shot("role");
    game().Click("RolePanel/Anchor_bottom_left/operate_panel/upgrade_panel/upgrade_btn");
    Shot("role_level_up");
    ExpectToastClearOfTitles();
}

TEST_F(Tour, Tasks) {
    LaunchToHall().WaitGone("MessagePanel");
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        // Level 3 is what leaves the node 5 clicked at the end ahead of the player.
        player.set_level(3);
        player.add_daily_id(1);
        player.add_daily_num(1);
        player.set_daily_point(55);
    });
    LaunchToHall().WaitGone("MessagePanel");
    game().Click(InHall(hall_button::kTasks));
    game().Wait("LevelTask/daily_task_page");
    Shot("daily_tasks");
    game().Click("LevelTask/left_menu/level_task");
    Shot("level_tasks");
    // A level of three bonuses, above the player's.
    game().Click("LevelTask/level_task_page/bottomArea/content/5/circle");
    Shot("level_tasks_ahead");
}

TEST_F(Tour, Bag) {
    LaunchToHall().WaitGone("MessagePanel");
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        // Only the first pair spells out its type; the braced ones after it take the same type.
        for (const auto& [id, count] :
             {std::pair(10001001, 7), {30010001, 2}, {50010001, 1}, {10002006, 12}}) {
            player.add_item_id(id);
            player.add_item_num(count);
        }
        for (const int id : {101, 102, 201}) player.add_fashion_id(id);
        // A repeated field can be set only at an index that exists, so the list is sized to 4
        // first. In an empty list this gives 0, 102, 0, 0, where 102 is one of the looks added
        // above.
        player.mutable_fashion_on()->Resize(4, 0);
        player.set_fashion_on(1, 102);
    });
    LaunchToHall().WaitGone("MessagePanel");
    game().Click(InHall(hall_button::kItems));
    game().Wait("ItemPanel/Anchor_right/pack_panel/item_view/content");
    Shot("bag");
    // At every aspect, stacked or side by side, the details keep clear of the grid and the tabs.
    const std::string details = "ItemPanel/Anchor_top_right/infor_panel/back";
    EXPECT_FALSE(Overlap(details, "ItemPanel/Anchor_right/pack_panel/back"));
    EXPECT_FALSE(Overlap(details, "ItemPanel/Anchor_left/left_panel/ball_btn"));
    game().Click("ItemPanel/Anchor_left/left_panel/ball_btn");
    Shot("bag_snowballs");
}

TEST_F(Tour, Looks) {
    LaunchToHall().WaitGone("MessagePanel");
    GUIRoot::HideGUI("HallPanel", true);
    GUIRoot::ShowGUI("AvatarPanel", {});
    game().Wait("AvatarPanel/desc_panel");
    Shot("avatars");
    game().Click("AvatarPanel/left_panel/frame_btn");
    Shot("frames");
}

TEST_F(Tour, CupTiers) {
    LaunchToHall().WaitGone("MessagePanel");
    game().Click("TopPanel/Anchor_top_left/account_info/cup_btn");
    game().Wait("CupPanel/main_panel");
    Shot("cup_tiers", 1);
    ExpectToastClearOfTitles();
}

}  // namespace
}  // namespace test
