#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;

TEST_F(Tour, RanksAndProfile) {
    LaunchToHall().WaitGone("MessagePanel");
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_cup(7);
        player.set_max_cup(9);
        player.set_infomation("Snow is best in the morning");
    });
    game().Click(InHall(hall_button::kRanks));
    game().Wait("RankPanel/bottom_anchor/self_info");
    Shot("ranks");
    game().Click("RankPanel/left_anchor/left_panel/hs_btn");
    game().Click("RankPanel/right_anchor/rank_title_area/help");
    Shot("ranks_score");
    game().Click("RankPanel/left_anchor/friend");
    Shot("ranks_friends");

    game().Click("RankPanel/right_anchor/rank_view/content/sc_item/tx/social_res/" +
                 std::to_string(self::player->guid()));
    game().Wait("ZonePanel/home_panel");
    Shot("profile");
    game().Click("ZonePanel/left_panel/history_btn");
    Shot("profile_history");
    game().Click("ZonePanel/left_panel/home_btn");
    game().Click("ZonePanel/home_panel/self_panel/alter_data_btn");
    Shot("profile_details");
    game().Click("ZonePanel/data_panel/cancel_btn");
    game().Click("ZonePanel/home_panel/self_panel/alter_name_btn");
    Shot("profile_rename");
}

}  // namespace
}  // namespace test
