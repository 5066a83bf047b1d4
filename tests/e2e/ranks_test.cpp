#include <gmock/gmock.h>

#include "game/data/self.h"
#include "game/lobby/social/rank_panel.h"
#include "game/lobby/social/zone_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"

namespace test {
namespace {

using namespace game;

constexpr const char* kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
constexpr const char* kOwnAvatarOnTheBoard =
    "RankPanel/right_anchor/rank_view/content/sc_item/tx/social_res/";

class Ranks : public GameTest {
protected:
    void SetUp() override {
        LaunchToHall();
        game().Click(InHall(hall_button::kRanks));
        game().Wait("RankPanel/bottom_anchor/self_info");
    }
};

TEST_F(Ranks, OwnProfileOpensFromTheBoardAndBackReturnsToTheSameBoard) {
    game().Click("RankPanel/left_anchor/left_panel/js_btn");
    game().WaitUntil("the kills board", [] {
        return GUIRoot::GetPanel("RankPanel")->Get<RankPanel>().Board(RankPanel::kKills, "world");
    });
    game().Click(kOwnAvatarOnTheBoard + std::to_string(self::player->guid()));
    game().Wait("ZonePanel/home_panel/self_panel");
    EXPECT_FALSE(game().IsShown("RankPanel"));
    EXPECT_EQ(ZonePanel::Instance->open_mode(), ZonePanel::kFromRanks);

    game().Click(kBack);
    game().Wait("RankPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("ZonePanel"));
    EXPECT_EQ(GUIRoot::GetPanel("RankPanel")->Get<RankPanel>().GetRankCode(), RankPanel::kKills);
    game().Click(kBack);
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("RankPanel"));
}

TEST_F(Ranks, SignatureAndDetailsReachTheStoreOnlyWithTheReply) {
    game().Click(kOwnAvatarOnTheBoard + std::to_string(self::player->guid()));
    const std::string signature = "ZonePanel/home_panel/self_panel/signature";
    game().Type(signature, "hi!");
    game().TapKey(engine::Key::kReturn);
    EXPECT_EQ(Toast(), ScriptText("ZonePanel_017"));
    game().Type(signature, "snow at dawn");
    game().TapKey(engine::Key::kReturn);
    game().WaitUntil("the stored signature", [] { return self::player->infomation() == "snow at dawn"; });

    game().Click("ZonePanel/home_panel/self_panel/alter_data_btn");
    game().Click("ZonePanel/data_panel/sex_inf/girl");
    game().Click("ZonePanel/data_panel/country_show/5");
    EXPECT_NE(self::player->region_id(), 5);
    game().Click("ZonePanel/data_panel/confirm_btn");
    game().WaitGone("ZonePanel/data_panel");
    EXPECT_EQ(std::pair(self::player->sex(), self::player->region_id()), std::pair(1, 5));
}

}  // namespace
}  // namespace test
