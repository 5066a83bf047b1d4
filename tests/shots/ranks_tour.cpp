/*
 * Follows a player from the rank lists into the profile, then reopens the profile with a made-up
 * battle history and finally with another player. Both reopenings hand their data straight to the
 * panel, so neither needs anything stored on the server.
 */
#include "game/data/self.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/server_clock.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;

TEST_F(Tour, RanksAndProfile) {
    LaunchToHall().WaitGone("MessagePanel");
    // There is no second launch here: the edit is made before the ranks page is opened.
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

    // Rows are named by guid, so this picks the player's own row and leads to their own profile.
    game().Click("RankPanel/right_anchor/rank_view/content/sc_item/tx/social_res/" +
                 std::to_string(self::player->guid()));
    game().Wait("ZonePanel/home_panel");
    Shot("profile");
    self::BattleHistory history;
    // Each tuple is type, rank, winlose and role; the other numbers follow from the rank. Rank 3
    // gives sha 6, die 3 and score 400; rank 7 gives score 171, as the division drops the
    // fraction. A rank of 0 would divide by zero.
    for (const auto& [type, rank, winlose, role] :
         {std::tuple(1, 1, 25000, 1002), std::tuple(2, 3, 0, 1003), std::tuple(2, 7, -5000, 1001),
          std::tuple(1, 2, 0, 999)}) {
        auto record = std::make_shared<kez::battle_his_t>();
        record->set_type(type);
        record->set_rank(rank);
        record->set_winlose(winlose);
        record->set_role_id(role);
        record->set_sha(rank * 2);
        record->set_die(rank);
        record->set_score(1200 / rank);
        // The age grows with the rank, so the list is not in order of time: the last record, of
        // rank 2, is newer than the two before it.
        record->set_time(ServerClock::now() - static_cast<uint64_t>(rank) * 3'600'000);
        history.push_back(record);
    }
    GUIRoot::ShowGUI("ZonePanel", {self::player, history, 2});
    game().Click("ZonePanel/left_panel/history_btn");
    Shot("profile_history");
    game().Click("ZonePanel/left_panel/home_btn");
    game().Click("ZonePanel/home_panel/self_panel/alter_data_btn");
    Shot("profile_details");
    ExpectToastClearOfTitles();
    game().Click("ZonePanel/data_panel/cancel_btn");
    game().Click("ZonePanel/home_panel/self_panel/alter_name_btn");
    Shot("profile_rename");
    ExpectToastClearOfTitles();
    game().Click("ZonePanel/name_panel/cancel_btn");

    // A full copy, so the changes below leave self::player alone; the guid one higher makes it
    // someone else to the panel.
    auto other = std::make_shared<kez::player_t>(*self::player);
    other->set_guid(self::player->guid() + 1);
    other->set_name("雪地里的小狐狸");
    other->set_infomation("");
    GUIRoot::ShowGUI("ZonePanel", {other, self::BattleHistory{}, 2});
    Shot("profile_other");
    game().Click("ZonePanel/left_panel/achiv_btn");
    Shot("profile_achievements");
}

}  // namespace
}  // namespace test
