#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;

const std::string kRoster = "RolePanel/Anchor_right/pack_panel/role_view/content/role_res";

TEST_F(Tour, Roles) {
    LaunchToHall().WaitGone("MessagePanel");
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_gold(90);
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
}

TEST_F(Tour, Tasks) {
    LaunchToHall().WaitGone("MessagePanel");
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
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
}

}  // namespace
}  // namespace test
