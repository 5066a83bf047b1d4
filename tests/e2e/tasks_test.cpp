// The task screen: claims that the server books, that the client shows at once and that last.

#include <gmock/gmock.h>

#include "engine/ui/label.h"
#include "game/data/rules/task_claims.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/lobby/profile/level_task.h"
#include "game/lobby/social/friend_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "localserver/server.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/social_pushes.h"
#include "tests/driver/social_scene.h"

namespace test {
namespace {

using namespace game;

constexpr int kOutToPlay = 1;  ///< One solo battle, for 20 activity points.
const std::string kDaily = "LevelTask/daily_task_page";
const std::string kClaimDaily = kDaily + "/daily_task_panel/content/1/daily_get_btn";
const std::string kTaskDot = InHall(hall_button::kTasks) + "/tip";

class Tasks : public GameTest {
protected:
    // The game is launched twice. The first launch yields the signed-in player whose guid the edit
    // needs, the edit changes the server's record, and the second launch makes the client load the
    // changed record.
    void SetUp() override {
        LaunchToHall();
        game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
            // The id and its count are parallel entries, so both lists must grow together. One
            // battle out of one makes the row read 1/1, ready to claim.
            player.add_daily_id(kOutToPlay);
            player.add_daily_num(1);
        });
        LaunchToHall();
    }
};

// Two claims hang on each other here: the daily pays activity points, and those points open the
// first reward on the bar. The dot is checked after both have been taken.
TEST_F(Tasks, ADailyIsClaimedOnceItsActivityOpensARewardAndTheDotGoes) {
    EXPECT_EQ(game().Text(kTaskDot + "/Label"), "1");
    game().Click(InHall(hall_button::kTasks));
    game().Wait(kDaily);
    EXPECT_EQ(game().Text(kDaily + "/daily_task_panel/content/1/times_label"), "1/1");
    game().Click(kClaimDaily);
    game().Wait("GainPanel");
    // The exchange with the server has to finish before the row is read, because the button gives
    // way to the claimed label only through the claim.
    game().WaitGone("MaskPanel");
    game().Step(5);
    EXPECT_FALSE(game().IsShown(kClaimDaily));
    EXPECT_TRUE(game().IsShown(kDaily + "/daily_task_panel/content/1/yl_label"));
    // The expected points come from the table through the rule, so the test follows a change of
    // the table.
    const int points = rules::ActivityPointsOf(*Config::get_t_daily(kOutToPlay));
    EXPECT_EQ(game().Text(kDaily + "/top/active_degree_pic/active_degree_value"), std::to_string(points));

    // The first pop-up must be gone before the next claim, or the second wait for GainPanel would
    // be met at once by the old one.
    game().Click("GainPanel/bg");
    game().WaitGone("GainPanel");
    game().Click(kDaily + "/top/oneReward/1/degree_reward");
    game().Wait("GainPanel");
    game().WaitGone("MaskPanel");
    EXPECT_TRUE(rules::Contains(self::player->daily_get_id(), 1));

    // So far only the client's own copy has been read. A fresh launch loads the record again,
    // which shows that the server booked both claims.
    LaunchToHall();
    EXPECT_TRUE(rules::Contains(self::player->daily_reward(), kOutToPlay));
    EXPECT_EQ(self::player->daily_point(), points);
    EXPECT_FALSE(game().IsShown(kTaskDot));
}

// What the store holds beside the record, such as a friend's unread lines, outlasts a claim.
TEST_F(Tasks, ADailyClaimKeepsAFriendsUnreadLines) {
    SocialScene scene(game().application().server());
    const uint64_t wren = scene.AddPlayer("Wren");
    scene.Befriend(self::player->guid(), wren);
    // The scene befriends the two on the server. The running client has its own list, which is set
    // here by hand to spare a relaunch.
    self::friend_guids = {wren};
    PushChat(opclient_t::SMSG_SOCIAL_CHAT, wren, 0, "psst");
    game().Step(2);
    // The line must have been counted before the claim, or the 1 at the end would not show that it
    // outlasted anything.
    ASSERT_EQ(FriendPanel::GetUnreadNum(wren), 1);
    game().Click(InHall(hall_button::kTasks));
    game().Click(kClaimDaily);
    game().Wait("GainPanel");
    game().WaitGone("MaskPanel");
    game().Step(5);
    EXPECT_EQ(FriendPanel::GetUnreadNum(wren), 1);
}

// The level task's counterpart of the daily claim: the gold is compared as a difference, so the
// test does not depend on what a new account owns.
TEST_F(Tasks, ALevelTaskIsClaimedAndItsRewardsAreBookedAlikeOnBothSides) {
    constexpr int kFirstTask = 101;
    const std::string slot = "LevelTask/level_task_page/rightArea/exp_task/exp_task_1/task/";
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.add_task_id(kFirstTask);
        player.add_task_num(1);
    });
    LaunchToHall();
    // Read after the relaunch and before the claim, so that the reward alone lies between this
    // value and the later ones.
    const int gold = self::player->gold();
    game().Click(InHall(hall_button::kTasks));
    game().Wait(kDaily);
    game().Click("LevelTask/left_menu/level_task");
    EXPECT_EQ(game().Text(slot + "score_label"), "1/1");
    game().Click(slot + "get_btn");
    game().Wait("GainPanel");
    game().WaitGone("MaskPanel");
    game().Step(5);
    EXPECT_FALSE(game().IsShown(slot + "get_btn"));
    EXPECT_TRUE(game().IsShown(slot + "lyLabel"));
    int paid = 0;
    // The conditional takes in the whole && expression, so a reward of another type, or of another
    // resource than gold, adds 0.
    for (const Rds& reward : Config::get_t_task(kFirstTask)->rewards)
        paid += reward.type == kRewardResource && reward.value1 == kResourceGold ? reward.value2 : 0;
    // With nothing paid, the comparisons of gold below would hold even if the claim had booked
    // none.
    ASSERT_GT(paid, 0);
    // The first pass checks what the client booked for itself right after the claim. Then the game
    // is launched again, once, and the second pass checks what the server kept.
    for (int launch = 0; launch < 2; ++launch) {
        EXPECT_EQ(self::player->gold(), gold + paid);
        EXPECT_TRUE(rules::Contains(self::player->task_reward(), kFirstTask));
        if (launch == 0) LaunchToHall();
    }
}

TEST_F(Tasks, CountingTheDailiesKeepsADayOfPointsBelowNothingAsNothing) {
    self::player->set_daily_point(-30);
    // Counting also writes to the record: the -30 becomes 0. The rule is asked only afterwards, so
    // it works on the corrected points and has to agree with the count returned here.
    const int claimable = LevelTask::GetDailyTaskCompleteNumber();
    EXPECT_EQ(self::player->daily_point(), 0);
    EXPECT_EQ(claimable, rules::ClaimableDailyCount(*self::player));
}

// The bonus lines stand 25 apart; a task's rewards stand 110 apart, each with its count after an "x" in the
// colour of its quality, even a single one; a day's rewards stand 145 apart, leftwards.
TEST_F(Tasks, TheTaskPagesPlaceTheirLinesAndRewardsAndCountEachTaskReward) {
    constexpr int kFirstTask = 101;
    // The row is changed in the loaded table itself, before the page is opened, so that one icon
    // has a count of 1 and must still read "x1". The copy in kept goes back once the icons have
    // been checked.
    Rds& single = const_cast<t_task&>(*Config::get_t_task(kFirstTask)).rewards.front();
    const Rds kept = single;
    single.value2 = 1;
    game().Click(InHall(hall_button::kTasks));
    game().Wait(kDaily);
    const engine::Object& dailies = *game().Find(kDaily + "/daily_task_panel/content/1/rewards");
    // The count of icons must match first, since the loop runs over the icons and would not notice
    // a missing one. For k = 0, 1, 2 the expected x is 0, -145, -290.
    ASSERT_EQ(std::ssize(Config::get_t_daily(kOutToPlay)->rewards), dailies.child_count());
    for (int k = 0; k < dailies.child_count(); ++k)
        EXPECT_EQ(dailies.child(k).local_position(), engine::Vec3(-145.0f * static_cast<float>(k), 0, 0));

    game().Click("LevelTask/left_menu/level_task");
    const std::string task = "LevelTask/level_task_page/rightArea/exp_task/exp_task_1/task/task_rewards";
    const std::vector<Rds>& rewards = Config::get_t_task(kFirstTask)->rewards;
    std::vector<engine::Ref<engine::Object>> icons;
    for (const engine::Ref<engine::Object>& icon : game().Find(task)->children()) {
        // Hidden children are left out, so that the index j means the same in icons and in
        // rewards.
        if (icon->active()) icons.push_back(icon);
    }
    ASSERT_EQ(icons.size(), rewards.size());
    // Indexed by quality, 0 to 2.
    const engine::Color colour_of[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    for (size_t j = 0; j < icons.size(); ++j) {
        // For j = 0, 1, 2 the expected x is -145, -35, 75.
        EXPECT_EQ(icons[j]->local_position(), engine::Vec3(-145 + 110.0f * static_cast<float>(j), -14, 0));
        const auto& count = icons[j]->Get<engine::ui::Label>("num_label");
        EXPECT_TRUE(count.object().active()) << j;
        EXPECT_EQ(count.text(), "x" + std::to_string(rewards[j].value2));
        // The last digit of the table's colour is the quality: 12 gives 2. From 3 upwards
        // colour_of has no entry, so the colour is left unchecked there.
        const int quality = Config::get_t_reward(rewards[j].type, rewards[j].value1)->color % 10;
        if (quality < 3) {
            EXPECT_EQ(count.color(), colour_of[quality]) << j;
        }
    }
    single = kept;

    game().Click("LevelTask/level_task_page/bottomArea/content/5/circle");
    std::vector<float> lines;
    for (const engine::Ref<engine::Object>& line :
         game().Find("LevelTask/level_task_page/leftArea/add_scrollview")->children()) {
        if (line->active()) lines.push_back(line->local_position().y);
    }
    // The match also fixes the number of active lines at three and their order from top to bottom.
    EXPECT_THAT(lines, testing::ElementsAre(65, 40, 15));
}

TEST_F(Tasks, EachActivityRewardStandsOverTheMarkOfItsPointsOnTheBar) {
    game().Click(InHall(hall_button::kTasks));
    game().Wait(kDaily);
    const std::string top = kDaily + "/top";
    std::vector<engine::Ref<engine::Object>> marks;
    for (const engine::Ref<engine::Object>& mark : game().Find(top + "/active_degree_sign")->children()) {
        if (mark->active()) marks.push_back(mark);
    }
    ASSERT_EQ(marks.size(), Config::t_daily_reward.size());
    size_t k = 0;
    // Marks and rewards are paired by their order, not by id, so k counts along with the walk
    // through the table.
    for (const auto& [id, reward] : Config::t_daily_reward) {
        // The first reward has a place of its own under oneReward. The others are numbered from 2
        // in another branch, so k = 1 leads to active_degree_reward/2.
        const std::string slot =
            k == 0 ? top + "/oneReward/1" : top + "/active_degree_reward/" + std::to_string(k + 1);
        EXPECT_EQ(marks[k]->Get<engine::ui::Label>("label").text(), std::to_string(reward.point));
        // Slot and mark hang under different parents, so their world positions are compared and
        // not the local ones.
        EXPECT_NEAR(game().Find(slot)->position().x, marks[k]->position().x, 1.0f) << "reward " << id;
        ++k;
    }
}

TEST_F(Tasks, TheRosterOpensTheLevelThatALockedRoleNeeds) {
    GUIRoot::HideGUI("HallPanel", true);
    // The argument is the level to open. The screen still begins with the dailies, and the 5 has
    // to last until the other page is chosen, where the title shows it.
    GUIRoot::ShowGUI("LevelTask", {5});
    game().Wait(kDaily);
    game().Click("LevelTask/left_menu/level_task");
    EXPECT_EQ(game().Text("LevelTask/level_task_page/top/level_title"), ScriptText("LevelTask_001") + "5");
    EXPECT_TRUE(game().IsShown("LevelTask/level_task_page/rightArea/no_exp_task"));
}

// Built on GameTest and not on Tasks, whose SetUp books a finished battle: here the counts have to
// come from the battle that is played.
class OnlineTasks : public GameTest {
protected:
    // The win is set in this client's world, which the server's replay of the battle never sees, so the
    // server counts by the client's report; and the battle is ended as soon as the win is set, before the
    // robots can take it (EndOnlineBattleNow).
    OnlineTasks() { options_.local_server.battle.trust_reports = true; }
};

TEST_F(OnlineTasks, AnOnlineBattleMovesTheCountersThatTheTaskScreenShows) {
    constexpr int kWinDaily = 4;
    LaunchToHall();
    EnterSingleBattle(game());
    // The place is set before the end, so that the report carries a win and moves the win daily as
    // well as the one for playing.
    RigPlace(1);
    EndOnlineBattleNow(game());
    ReturnThroughResults(game());
    game().Wait(InHall(hall_button::kTasks));
    DismissCelebrations(game());
    game().Click(InHall(hall_button::kTasks));
    game().Wait(kDaily);
    // The rows are found by the id of the daily, here 1 and 4.
    const std::string row = kDaily + "/daily_task_panel/content/";
    EXPECT_EQ(game().Text(row + std::to_string(kOutToPlay) + "/times_label"), "1/1");
    EXPECT_EQ(game().Text(row + std::to_string(kWinDaily) + "/times_label"), "1/1");
    EXPECT_TRUE(game().IsShown(row + std::to_string(kOutToPlay) + "/daily_get_btn"));
    game().Click("LevelTask/left_menu/level_task");
    // The same battle also counts for the first level task.
    EXPECT_EQ(game().Text("LevelTask/level_task_page/rightArea/exp_task/exp_task_1/task/score_label"), "1/1");
}

// A claim's experience and the level it reaches show at once in the bar above the tasks.
TEST_F(Tasks, AClaimThatLevelsUpShowsTheNewLevelInTheBar) {
    game().application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_level(1);
        // Row 2 of t_exp holds what level 2 takes. Starting 5 short of it, a claim worth 5
        // experience or more reaches the level.
        player.set_exp(Config::get_t_exp(2)->exp - 5);
    });
    LaunchToHall();
    game().Click(InHall(hall_button::kTasks));
    game().Wait(kDaily);
    const std::string bar = "BackPanel/Anchor_top_left/account_info/";
    EXPECT_EQ(game().Text(bar + "lv/Label"), "1");
    game().Click(kClaimDaily);
    game().Wait("GainPanel");
    game().WaitGone("MaskPanel");
    ASSERT_EQ(self::player->level(), 2);
    EXPECT_EQ(game().Text(bar + "lv/Label"), "2");
    // At level 2 the bar measures against the next level, hence row 3.
    EXPECT_EQ(game().Text(bar + "exp/Label"),
              fmt::format("{}/{}", self::player->exp(), Config::get_t_exp(3)->exp));
}

// The reward pop-up says a tap anywhere closes it, the task list behind it too.
TEST_F(Tasks, ATapOverTheTaskListClosesTheRewardPopUp) {
    game().Click(InHall(hall_button::kTasks));
    game().Wait(kDaily);
    // The pixel is taken while the list is still uncovered. Pressing and releasing at that bare
    // point later goes to whatever lies on top there, where a click by path would name the list
    // itself.
    const engine::Vec2 over_list = game().PixelOf(kDaily + "/daily_task_panel");
    game().Click(kClaimDaily);
    game().Wait("GainPanel");
    game().WaitGone("MaskPanel");
    game().Step(30);
    game().Point(engine::PointerEvent::Phase::kDown, over_list);
    game().Point(engine::PointerEvent::Phase::kUp, over_list);
    game().WaitGone("GainPanel");
}

}  // namespace
}  // namespace test
