// A newcomer's whole road, by input alone: in through the launcher, the tutorial, a battle online, every
// lobby screen once, and back the next time with everything earned.

#include <algorithm>

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "game/battle_view/control/battle.h"
#include "game/data/self.h"
#include "game/data/tables/text_tables.h"
#include "game/lobby/social/team_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "localserver/settings.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/e2e/support/brawler.h"
#include "tests/e2e/support/problem_log.h"
#include "tests/e2e/support/tutorial_player.h"

namespace test {
namespace {

using namespace game;
using namespace std::chrono_literals;

const std::string kBox = "MsgBox/ani/";
const std::string kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
const std::string kGains = "GainPanel/bg";
constexpr const char* kTeamCard = "HallPanel/mode_panel/main_panel/mode_view/2";

/// All that the evening can earn or change, as the store holds it.
std::string Earnings() {
    const kez::player_t& player = *self::player;
    return fmt::format(
        "player {} level {} exp {} gold {} jewels {} points {} cup {} battles {} medals {} tasks {} "
        "dailies {} daily points {} sex {} region {} mail {}",
        player.guid(), player.level(), player.exp(), player.gold(), player.jewel(), player.qixp(),
        player.cup(), player.battle_num(), fmt::join(player.achieve_reward(), ","),
        fmt::join(player.task_num(), ","), fmt::join(player.daily_num(), ","), player.daily_point(),
        player.sex(), player.region_id(), self::post_num);
}

class FirstEvening : public GameTest {
protected:
    FirstEvening() {
        options_.launcher = true;
        options_.local_server.tutorial = true;
        // Boards and suggestions as a newcomer finds them.
        options_.local_server.robots = localserver::Settings{}.robots;
        // Battles of 40 s at twice the pace, so that the evening fits a test; the rule by which the server
        // pays them is shortened with them. The road of whole battles is the newcomer's road test.
        options_.local_server.battle.frames = 800;
        options_.local_server.battle.tick = 25ms;
    }

    void FightToTheEnd() {
        Brawler brawler(game());
        while (!Battle::is_end) brawler.Act();
        EXPECT_TRUE(brawler.deeds().moved);
        EXPECT_TRUE(brawler.deeds().threw);
        ReturnThroughResults(game());
    }

    /// Clicks a button of the hall once nothing covers it.
    void InHallClick(const std::string& button) {
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
        game().WaitGone("MessagePanel");
        game().Click(InHall(button));
    }
    void BackToHall() {
        game().Click(kBack);
        game().Wait("HallPanel");
    }
    /// Waits for the reply and closes what shows its rewards.
    void Collect() {
        game().WaitGone("MaskPanel");
        game().Click(kGains);
        game().WaitGone("GainPanel");
    }

    void VisitFriends() {
        InHallClick(hall_button::kFriends);
        game().Click("FriendPanel/friend_panel/tuijian_btn");
        game().Wait("FriendPanel/tuijian_panel");
        game().WaitGone("MaskPanel");
        const std::string suggestions = "FriendPanel/tuijian_panel/tuijian_view";
        // The list keeps an inactive mark of where its rows begin beside the rows themselves.
        const auto& rows = game().Find(suggestions)->children();
        const auto first = std::ranges::find_if(rows, [](const auto& row) { return row->active(); });
        ASSERT_NE(first, rows.end()) << "the server suggests nobody";
        game().Click(suggestions + "/" + (*first)->name() + "/add_btn");
        game().Click("NoticePanel/verify_panel/ok");
        game().WaitGone("NoticePanel/verify_panel");
        game().WaitGone("MaskPanel");
        game().Click("FriendPanel/tuijian_panel/close_btn");
        BackToHall();
    }

    void VisitChat() {
        const std::string input = "ChatPanel/main_panel/Anchor_bottom_left/input_panel/";
        InHallClick(hall_button::kChat);
        game().Type(input + "chat_input", "Hello from the pond!");
        game().Click(input + "send_btn");
        game().WaitUntil("the line's echo", [&] {
            return game().Tree("ChatPanel").find("Hello from the pond!") != std::string::npos;
        });
        game().Click("ChatPanel/main_panel/Anchor_left/msg_panel/close_btn");
        game().WaitGone("ChatPanel");
    }

    void VisitMail() {
        const std::string rows = "MailPanel/mail_panel/mail_view/content/";
        InHallClick(hall_button::kMail);
        game().Wait("MailPanel/mail_panel");
        game().WaitGone("MaskPanel");
        game().Click(rows + game().Find(rows)->children().back()->name());
        game().Click("MailPanel/detail_panel/get_btn");
        Collect();
        BackToHall();
    }

    void VisitTeam() {
        InHallClick(hall_button::kPlay);
        game().Click(kTeamCard);
        game().Click("TeamPanel/Team_type_panel/Teams/free_c_btn");
        game().Wait("TeamPanel/main_panel");
        EXPECT_EQ(TeamPanel::Instance->leader(), self::player->guid());
        game().Click(kBack);
        game().Click("SelectPanel/double_panel/yes");
        game().Wait("HallPanel");
    }

    void VisitBoards() {
        InHallClick(hall_button::kRanks);
        game().Wait("RankPanel/bottom_anchor/self_info");
        game().Click("RankPanel/left_anchor/left_panel/hs_btn");
        game().WaitGone("MaskPanel");
        BackToHall();
    }

    /// The profile, its details, and the avatars and frames that it leads to.
    void VisitProfile() {
        game().WaitGone("MessagePanel");
        game().Click("TopPanel/Anchor_top_left/account_info/avatar_inf/avatar");
        game().Wait("ZonePanel/home_panel");
        game().Click("ZonePanel/home_panel/self_panel/alter_data_btn");
        game().Click("ZonePanel/data_panel/sex_inf/girl");
        game().Click("ZonePanel/data_panel/country_show/cells/5");
        game().Click("ZonePanel/data_panel/confirm_btn");
        game().WaitGone("ZonePanel/data_panel");
        EXPECT_EQ(std::pair(self::player->sex(), self::player->region_id()), std::pair(1, 5));
        game().Click("ZonePanel/left_panel/history_btn");
        game().WaitGone("MaskPanel");
        EXPECT_TRUE(game().IsShown("ZonePanel/history_panel/record_view/content/record_res"))
            << "the battle online";
        game().Click("ZonePanel/left_panel/home_btn");

        game().Click("ZonePanel/home_panel/self_panel/alter_avatar_btn");
        game().Wait("AvatarPanel/desc_panel");
        game().Click("AvatarPanel/left_panel/frame_btn");
        game().Wait("AvatarPanel/desc_panel");
        game().Click(kBack);
        game().Wait("ZonePanel/home_panel");
        BackToHall();
    }

    void VisitChests() {
        InHallClick(hall_button::kChests);
        game().Click("ChestShowPanel/main_panel/battle_chest/icon");
        game().Click("ChestPanel/open_panel/close_btn");
        game().WaitGone("ChestPanel");
        BackToHall();
    }

    void VisitSignIn() {
        InHallClick(hall_button::kSignIn);
        game().Click("SignPanel/main_panel/sign_btn");
        Collect();
        EXPECT_EQ(self::player->sign_finish(), 1);
        EXPECT_FALSE(GUIRoot::HasGUI("SignPanel"));
    }

    /// By the settings, whose other views are checked elsewhere.
    void VisitShare() {
        InHallClick(hall_button::kSettings);
        game().Click(InSettingsMenu("share_btn"));
        game().Click("SharePanel/main_panel/share_btn");
        game().Wait("SharePanel/share_panel/share_view/wx_btn");
        game().Click("SharePanel/share_panel/hide_btn");
        game().Click("SharePanel/main_panel/close_btn");
        game().WaitGone("SharePanel");
    }

    void VisitRoles() {
        InHallClick(hall_button::kRoles);
        game().Click("RolePanel/Anchor_right/pack_panel/role_view/content/role_res/role_icon/1001");
        game().Wait("RolePanel/Anchor_bottom_left/operate_panel");
        game().Click(kBack);  // To the list.
        BackToHall();
    }

    void VisitBag() {
        InHallClick(hall_button::kItems);
        game().Wait("ItemPanel/Anchor_right/pack_panel/item_view/content");
        game().Click("ItemPanel/Anchor_left/left_panel/ball_btn");
        BackToHall();
    }

    /// Claims the daily task that the battle online finished.
    void VisitTasks() {
        const std::string daily = "LevelTask/daily_task_page";
        InHallClick(hall_button::kTasks);
        game().Wait(daily);
        game().Click(daily + "/daily_task_panel/content/1/daily_get_btn");
        Collect();
        game().Click("LevelTask/left_menu/level_task");
        BackToHall();
    }

    void VisitCups() {
        game().WaitGone("MessagePanel");
        game().Click("TopPanel/Anchor_top_left/account_info/cup_btn");
        game().Wait("CupPanel/main_panel");
        game().Click("CupPanel/main_panel/right_arrow");
        game().Click("CupPanel/main_panel/close_btn");
        game().WaitGone("CupPanel");
    }

    /// The hall's other buttons, each of which opens what it names and leads back.
    void VisitTheRestOfTheHall() {
        InHallClick(hall_button::kAchievements);
        game().Wait("NewAchievePanel");
        BackToHall();

        InHallClick(hall_button::kBattleItems);
        game().Click(InHall("item_panel/main_panel/close_btn"));

        InHallClick(hall_button::kVip);
        game().Click(InHall("vip_panel/main_panel/Anchor/vip_close_btn"));

        InHallClick(hall_button::kNftRewards);
        game().Click("NftRewardPanel/anchor/content/get_btn");
        Collect();
        BackToHall();
    }

    ProblemLog log_;
};

TEST_F(FirstEvening, LeadsFromTheLauncherThroughEveryScreenAndKeepsAllThatWasEarned) {
    Launch();
    game().Wait(kBox + "btn_entry");
    game().Click(kBox + "btn_entry");

    TutorialPlayer pupil(game());
    pupil.AwaitWelcome();
    pupil.PlayToEnd();
    FightToTheEnd();
    const int practice_gold = self::player->gold();
    EXPECT_GT(practice_gold, 0);

    AskForOnlineBattle(game());
    AwaitBattle(game());
    FightToTheEnd();
    EXPECT_EQ(self::player->battle_num(), 1);
    EXPECT_GT(self::player->gold(), practice_gold);

    VisitFriends();
    VisitChat();
    VisitMail();
    VisitTeam();
    VisitBoards();
    VisitProfile();
    VisitChests();
    VisitSignIn();
    VisitShare();
    VisitRoles();
    VisitBag();
    VisitTasks();
    VisitCups();
    VisitTheRestOfTheHall();
    const std::string earned = Earnings();
    Quit();

    Launch();
    game().WaitUntil("the hall", [&] {
        EXPECT_FALSE(game().IsShown("MsgBox")) << game().Text(kBox + "info");
        return game().IsShown("HallPanel");
    });
    game().WaitGone("LoadPanel");
    EXPECT_EQ(Earnings(), earned);

    // The only problem is this one, which shows that a missing key would be logged.
    ScriptText("Nowhere_001");
    Quit();
    EXPECT_THAT(log_.problems(), testing::ElementsAre("the text key Nowhere_001 is missing"));
}

}  // namespace
}  // namespace test
