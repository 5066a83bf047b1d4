#include <gmock/gmock.h>

#include "engine/ui/label.h"
#include "engine/ui/text_layout.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/prelude.h"
#include "game/units/guid.h"
#include "localserver/server.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;
using testing::ElementsAre;
using testing::StartsWith;

const std::string kEnd = "BattlePanel/end_panel";
const std::string kCup = "BattlePanel/cup_panel";
const std::string kDetail = "BattlePanel/detail_panel/main_panel";
const std::string kBoard = "BattlePanel/result_panel/baseboard";

class Results : public GameTest {
protected:
    kez::player_t Stored() {
        kez::player_t copy;
        game().application().server().EditPlayer(GuidNumber(self::guid), [&](kez::player_t& p) { copy = p; });
        return copy;
    }

    /// On both sides.
    void Edit(const std::function<void(kez::player_t&)>& edit) {
        game().application().server().EditPlayer(GuidNumber(self::guid), edit);
        edit(*self::player);
    }

    /// The number behind the label's colour code.
    int Figure(const std::string& label) { return std::stoi(game().Text(kDetail + "/" + label).substr(8)); }

    static int TotalExp(const kez::player_t& player) {
        int total = player.exp();
        for (int level = 2; level <= player.level(); ++level) total += Config::get_t_exp(level)->exp;
        return total;
    }

    static std::vector<std::string> Badges(const Object& row) {
        std::vector<std::string> sprites;
        for (const auto& badge : row.Child("hornor_icons").children()) {
            EXPECT_EQ(badge->local_position(), Vec3(36.0f * std::ssize(sprites), 5, 0));
            sprites.push_back(badge->Get<Sprite>().sprite_name());
        }
        return sprites;
    }

    /// The local server holds no paid matches: the own row's stake, 62.5% and 1.5 points, comes as a paid
    /// match's result would.
    static void StakeOwnRow() {
        auto paid = std::make_shared<protocol::game::smsg_match_battle_result>();
        paid->set_team_type(2);
        paid->mutable_battle_result()->add_player_guids(GuidNumber(self::guid));
        paid->mutable_battle_result()->add_winrate(625);
        paid->mutable_battle_result()->add_winlose(15000);
        Battle::smsg_Match_Battle_Result = paid;
    }

    /// Opens the share screen's chooser from the end screen's button, and closes it to the same screen. A
    /// desktop has nothing to share to, and says so.
    void ShareFrom(const std::string& button) {
        game().Click(button);
        game().Click("SharePanel/share_panel/share_view/wx_btn");
        EXPECT_EQ(Toast(), ScriptText("SharePanel_006"));
        game().Click("SharePanel/share_panel/hide_btn");
        game().WaitGone("SharePanel");
    }

    /// Goes back to the hall, where both sides must hold these totals and the same progress.
    void ReturnExpecting(int gold, int exp, int cup) {
        game().Click(kBoard + "/return");
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
        game().WaitUntil("the rewards", [&] { return self::player->gold() == gold; });
        const kez::player_t stored = Stored();
        for (const kez::player_t& player : {stored, *self::player}) {
            EXPECT_EQ(player.gold(), gold);
            EXPECT_EQ(TotalExp(player), exp);
            EXPECT_EQ(player.cup(), cup);
        }
        EXPECT_EQ(self::player->box_zd_num(), stored.box_zd_num());
        // The bests that the friends' boards rank the player by.
        EXPECT_EQ(std::tuple(self::player->max_score(), self::player->max_sha(), self::player->max_lsha()),
                  std::tuple(stored.max_score(), stored.max_sha(), stored.max_lsha()));
        EXPECT_EQ(self::player->daily_zd_num(), stored.daily_zd_num()) << "what the mode picker counts";
        EXPECT_THAT(self::player->task_id(), testing::ElementsAreArray(stored.task_id()));
        EXPECT_THAT(self::player->task_num(), testing::ElementsAreArray(stored.task_num()));
        EXPECT_THAT(self::player->daily_id(), testing::ElementsAreArray(stored.daily_id()));
        EXPECT_THAT(self::player->daily_num(), testing::ElementsAreArray(stored.daily_num()));
    }
};

class PracticeResults : public Results {
protected:
    // Battles of ten seconds, so that the place rigged at their start is the place at their end.
    PracticeResults() { options_.local_server.battle.frames = 200; }
};

TEST_F(PracticeResults, ABeginnersPracticePaysWhatItShows) {
    EnterOfflineBattle(LaunchToHall());
    RigPlace(2);
    AwaitEnd(game());
    EXPECT_EQ(game().Text(kEnd + "/top/mid/text"), "2");
    game().Click(kEnd + "/back");
    game().Wait(kCup + "/main_panel/effect");
    const auto badge = game().Find(kCup + "/main_panel/cup_view/pre_cup");
    EXPECT_LT(glm::distance(badge->Child("star_up").position(), badge->Child("1").position()), 1);
    ShareFrom(kCup + "/main_panel/Anchor_b/share_btn");
    EXPECT_TRUE(game().IsShown(kCup + "/main_panel")) << "sharing leaves the cup on screen";

    game().Click(kCup + "/bg");
    // Both doubled figures in one form. Practice does not use up a bonus win, as the mode picker agrees, and
    // the star just won shows in the own row, and only there.
    EXPECT_EQ(game().Text(kDetail + "/exp"), "[00ff00]58[-][ff8a00] (double)");
    EXPECT_THAT(game().Text(kDetail + "/battle_gold"), testing::EndsWith("[-][ff8a00] (double)"));
    EXPECT_THAT(game().Text(kDetail + "/tip"), testing::EndsWith(": 3"));
    const int gold = Figure("battle_gold");
    EXPECT_GE(gold, 58);
    ShareFrom(kDetail + "/share_btn");
    game().Click(kDetail + "/ok_btn");
    EXPECT_EQ(game().Find(kBoard + "/Panel/view/content")->child_count(), 6);
    EXPECT_EQ(game().Text(kBoard + "/me/cup_add"), "[00ff00]+1[-]");
    for (const auto& row : game().Find(kBoard + "/Panel/view/content")->children()) {
        const bool own = row->Get<Label>("name").text() == self::player->name();
        EXPECT_EQ(row->Get<Label>("cup_add").text(), own ? "[00ff00]+1[-]" : "--");
    }
    EXPECT_TRUE(game().IsShown(kBoard + "/me/double_label"));
    ReturnExpecting(gold, 58, 1);
}

// The widest names that a player may take stay on one line of readable letters, ending in an ellipsis.
TEST_F(PracticeResults, TheTableShowsTheWidestNamesOnOneLineOfReadableLetters) {
    EnterOfflineBattle(LaunchToHall());
    const std::string widest[] = {"WWWWWWWWWWWWWWWW", "雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪"};
    int robot = 0;
    for (const auto& unit : BattlePlayers::players_list) {
        if (!unit->is_local()) unit->player.name = widest[robot++ % 2];
    }
    AwaitEnd(game());
    game().Click(kEnd + "/back");
    game().Click(kCup + "/bg");
    game().Click(kDetail + "/ok_btn");
    int wide_rows = 0;
    for (const auto& row : game().Find(kBoard + "/Panel/view/content")->children()) {
        const Label& name = row->Get<Label>("name");
        if (name.text() == self::player->name()) continue;
        ++wide_rows;
        EXPECT_GE(name.printed_font_size(), 26) << name.text();
        EXPECT_LE(name.printed_size().y, name.printed_font_size() * engine::ui::kLineHeight) << name.text();
        EXPECT_LE(name.printed_size().x, name.size().x) << name.text();
    }
    EXPECT_EQ(wide_rows, 5);
}

TEST_F(PracticeResults, LaterPracticeSkipsTheCupAndPaysGoldUpToTheCap) {
    LaunchToHall();
    Edit([](kez::player_t& player) { player.set_level(3); });
    self::calc_out_attr();
    const int cap = self::get_out_attr(kAttrBattleGoldCap);
    Edit([&](kez::player_t& player) { player.set_battle_gold(cap - 7); });
    const int exp = TotalExp(*self::player);
    EnterOfflineBattle(game());
    RigPlace(1);
    AwaitEnd(game());
    game().Click(kEnd + "/back");
    EXPECT_EQ(game().Text(kDetail + "/battle_gold"), "[00ff00]7");
    EXPECT_THAT(game().Text(kDetail + "/exp"), StartsWith("[FFFFFF]"));
    game().Click(kDetail + "/ok_btn");
    EXPECT_FALSE(game().IsShown(kBoard + "/me/double_label"));
    ReturnExpecting(7, exp, 0);
}

// A battle plays on its own copy of the player: what the practice does not pay for, the hall must still show
// afterwards, for nothing brings the whole record again until the next sign-in.
TEST_F(PracticeResults, APracticeLeavesTheBestsAndTheDaysCountedBattlesAsTheyWere) {
    LaunchToHall();
    Edit([](kez::player_t& player) {
        player.set_level(3);
        player.set_max_score(4321);
        player.set_max_sha(7);
        player.set_max_lsha(5);
        player.set_box_zd_num(1);
        player.set_daily_zd_num(1);
    });
    EnterOfflineBattle(game());
    RigPlace(1);
    AwaitEnd(game());
    game().Click(kEnd + "/back");
    game().Click(kDetail + "/ok_btn");
    game().Click(kBoard + "/return");
    game().Wait("HallPanel");
    game().WaitGone("LoadPanel");
    EXPECT_EQ(std::tuple(self::player->max_score(), self::player->max_sha(), self::player->max_lsha()),
              std::tuple(4321, 7, 5));
    EXPECT_EQ(self::player->daily_zd_num(), 1) << "what the mode picker counts";
}

class OnlineResults : public Results {
protected:
    // The places and kills are set in this client's world, which the server's replay of the battle never
    // sees, so the server pays by the client's report; and the battle is ended as soon as they are set,
    // before the robots can change them (EndOnlineBattleNow).
    OnlineResults() { options_.local_server.battle.trust_reports = true; }
};

TEST_F(OnlineResults, AWinPaysWhatItShowsAndCountsTowardsGoals) {
    constexpr int kKillsAchievement = 301;
    constexpr int kKillsDaily = 2;
    constexpr int kWinDaily = 4;
    // The last doubled win of the day: booking it ends the bonus while the screens are still up.
    LaunchToHall();
    Edit([](kez::player_t& player) { player.set_box_zd_num(2); });
    EnterSingleBattle(game());
    RigPlace(1);
    for (int kill = 0; kill < 3; ++kill) {
        BattlePlayers::progress().OnlyBattleKillRelation(*BattlePlayers::me,
                                                         *BattlePlayers::players_list.back());
    }
    EndOnlineBattleNow(game());
    game().WaitUntil("the win to be booked", [] { return self::player->box_zd_num() == 3; });
    game().Click(kEnd + "/back");
    game().Click(kCup + "/bg");
    game().StepSeconds(2);
    EXPECT_FALSE(game().Find(kCup + "/main_panel/effect")->active()) << "skipping cancels the animation";
    EXPECT_EQ(Figure("exp"), 60);
    EXPECT_THAT(game().Text(kDetail + "/tip"), testing::EndsWith(": 0"));
    const int gold = Figure("battle_gold");
    game().Click(kDetail + "/ok_btn");
    EXPECT_EQ(game().Text(kBoard + "/me/cup_add"), "[00ff00]+1[-]");
    EXPECT_THAT(Badges(*game().Find(kBoard + "/me")), ElementsAre("zdjsbq_001", "zdjsbq_003"));

    ReturnExpecting(gold, 60, 1);
    const kez::player_t stored = Stored();
    EXPECT_GT(stored.max_score(), 0) << "a best to keep";
    EXPECT_EQ(rules::StoredProgress(stored, rules::GoalFamily::kAchievement, kKillsAchievement), 3);
    EXPECT_EQ(self::get_achieve_num(kKillsAchievement), 3);
    EXPECT_EQ(self::get_daily_num(kKillsDaily), 3);
    EXPECT_EQ(self::get_daily_num(kWinDaily), 1);
}

TEST_F(OnlineResults, ATeamsLossCostsAStarButPaysByOwnRank) {
    constexpr int kCupThatTeamsCanLose = 15;
    LaunchToHall();
    Edit([](kez::player_t& player) { player.set_cup(kCupThatTeamsCanLose); });
    EnterTeamBattle(game());
    for (const auto& unit : BattlePlayers::players_list) {
        unit->player.score = unit->is_local()                                ? 2000
                             : unit->player.camp == BattlePlayers::self_camp ? 0
                                                                             : 1000;
    }
    EndOnlineBattleNow(game());
    EXPECT_EQ(game().Text(kEnd + "/top/mid/text"), "2");
    game().Click(kEnd + "/back");
    game().Wait(kCup + "/main_panel/cup_view/pre_cup/2/effect");
    game().Click(kCup + "/bg");
    EXPECT_EQ(game().Text(kDetail + "/rank"), "2");
    EXPECT_EQ(game().Text(kDetail + "/exp"), "[00ff00]60");
    const int gold = Figure("battle_gold");
    StakeOwnRow();
    game().Click(kDetail + "/ok_btn");

    const auto rows = game().Find(kBoard + "/Panel/view_01/content");
    // The winners first, then the own team, led by the own row.
    const localserver::BattleSettings teams;
    ASSERT_EQ(rows->child_count(), teams.teams * teams.team_size);
    EXPECT_THAT(Badges(rows->child(0)), testing::Contains("zdjsbq_002"));
    const Object& own = rows->child(teams.team_size);
    EXPECT_EQ(own.Get<Label>("name").text(), self::player->name());
    EXPECT_EQ(own.Get<Sprite>("result").sprite_name(), "lszj_lose");
    EXPECT_EQ(own.Get<Label>("cup_add").text(), "[ff0000]-1[-]");
    EXPECT_EQ(own.Get<Label>("points_ratio").text(), "62.5%\n1.5" + Config::get_t_resource(10)->name);
    EXPECT_FALSE(rows->child(0).Child("points_ratio").active()) << "a player without a stake";
    ReturnExpecting(gold, 60, kCupThatTeamsCanLose - 1);
}

// The own row of a team battle carries every badge, a stake and the doubled-rewards pill at once: the pill
// stands clear of the badges and of the team's name, inside its row.
TEST_F(OnlineResults, TheTeamRowsRewardPillStandsClearOfItsBadgesAndTeamName) {
    LaunchToHall();
    EnterTeamBattle(game());
    for (const auto& unit : BattlePlayers::players_list) {
        const bool own = unit->is_local();
        unit->player.score = own ? 3000 : unit->player.camp == BattlePlayers::self_camp ? 1000 : 0;
        unit->player.sha = own ? 12 : 0;
        unit->player.max_lsha = own ? 8 : 0;
    }
    EndOnlineBattleNow(game());
    game().Click(kEnd + "/back");
    if (game().IsShown(kCup + "/bg")) game().Click(kCup + "/bg");
    StakeOwnRow();
    game().Click(kDetail + "/ok_btn");

    const Object& own = game().Find(kBoard + "/Panel/view_01/content")->child(0);
    ASSERT_EQ(own.Get<Label>("name").text(), self::player->name());
    ASSERT_EQ(Badges(own), (std::vector<std::string>{"zdjsbq_002", "zdjsbq_001", "zdjsbq_003"}));
    const Object& pill = own.Child("double_label");
    ASSERT_TRUE(pill.active_in_hierarchy());
    const ui::Rect drawn = Area(pill);
    for (const auto& badge : own.Child("hornor_icons").children())
        EXPECT_TRUE(drawn.Intersection(Area(*badge)).empty()) << badge->Get<Sprite>().sprite_name();
    // The team's name is printed from the left of its box.
    const Object& team = own.Child("name/team_name");
    ASSERT_TRUE(team.active_in_hierarchy());
    const ui::Rect box = ui::AreaOf(team).value();
    const ui::Rect printed{box.min, {box.min.x + team.Get<Label>().printed_size().x, box.max.y}};
    EXPECT_TRUE(drawn.Intersection(ui::ToInterface(team, printed)).empty());
    EXPECT_TRUE(drawn.Intersection(Area(own.Child("points_ratio"))).empty());
    EXPECT_EQ(drawn.Intersection(Area(own)), drawn) << "inside its row";
}

class UncheckedResults : public Results {
protected:
    // No referee where the server looks for one: it cannot replay the battle to check it, so it pays nobody.
    UncheckedResults() { options_.local_server.referee = "/nonexistent/referee"; }
};

TEST_F(UncheckedResults, ABattleTheServerCannotCheckIsRefusedInWordsAndTheHallKeepsItsFigures) {
    const std::string account = "TopPanel/Anchor_top_left/account_info/";
    const auto hall_figures = [&] {
        return std::pair(game().Text(account + "lv/Label"), game().Text(account + "exp/Label"));
    };
    LaunchToHall();
    const auto figures_before = hall_figures();
    const kez::player_t before = Stored();
    EnterSingleBattle(game());
    // Ended at once: with no referee the server can check no battle, however long it lasts.
    EndOnlineBattleNow(game());
    game().WaitUntil("the refusal", [&] {
        return game().IsShown("MessagePanel/Anchor_top/baseboard/des") &&
               Toast() == ScriptText("Server_battle_not_checked");
    });
    OpenResultList(game());
    ReturnExpecting(before.gold(), TotalExp(before), before.cup());
    // Long enough for the hall to celebrate what the battle's progress reports would have brought.
    game().StepSeconds(3);
    EXPECT_FALSE(game().IsShown("AchieveAnimation/Bottom/normal_res/content/ok_btn"));
    EXPECT_FALSE(game().IsShown("LevelUpPanel/bg"));
    EXPECT_EQ(hall_figures(), figures_before);
    EXPECT_EQ(self::player->battle_num(), 0);
    EXPECT_THAT(self::player->achieve_num(), testing::ElementsAreArray(before.achieve_num()));
}

TEST_F(Results, TheScreensWaitASecondAndThenLeadOutEvenWithoutALocalUnit) {
    EnterOfflineBattle(LaunchToHall());
    const auto hud = game().Find("BattlePanel")->GetComponent<BattlePanel>();
    BattlePlayers::delplayer(self::guid);
    hud->show_end();
    hud->CountPlayerCup();
    EXPECT_EQ(game().Text(kEnd + "/top/mid/text"), "-1");
    // A report without a place pays nothing, and the player is told what that costs.
    game().WaitUntil("the refusal", [&] {
        return game().IsShown("MessagePanel/Anchor_top/baseboard/des") &&
               Toast() == ScriptText("Server_battle_not_counted");
    });
    game().StepSeconds(1.1f);
    for (const std::string& button : {kEnd + "/back", kCup + "/bg", kDetail + "/ok_btn"})
        game().Click(button);
    ReturnExpecting(0, 0, 0);
}

TEST_F(Results, TheScreensWaitNoTimeWhileTheBattleFastForwards) {
    EnterOfflineBattle(LaunchToHall());
    const auto hud = game().Find("BattlePanel")->GetComponent<BattlePanel>();
    hud->show_end();
    BattlePlayers::settings.is_end = true;  // So that the world, standing still, never catches up.
    BattlePlayers::jiasu = true;
    game().StepSeconds(1.1f);
    BattlePlayers::jiasu = false;
    hud->CountPlayerCup();
    EXPECT_TRUE(game().Find(kEnd)->active_in_hierarchy()) << "the end delay has not run";
    EXPECT_FALSE(game().Find(kCup)->active_in_hierarchy());

    game().StepSeconds(1.1f);
    hud->CountPlayerCup();
    EXPECT_TRUE(game().Find(kCup)->active_in_hierarchy());
}

TEST_F(Results, LeavingAsksFirstAndStayingStillPays) {
    EnterOfflineBattle(LaunchToHall());
    game().Click("BattlePanel/topright/settings/pic");
    game().Click("SelectPanel/double_panel/no");
    AwaitEnd(game());
    game().WaitUntil("the rewards", [] { return self::player->gold() > 0; });

    // Away in the middle of the cup's animation, and into another battle that its timers must not reach.
    game().Click(kEnd + "/back");
    BattlePanel::hreturn();
    EnterOfflineBattle(game());
    game().Click("BattlePanel/topright/settings/pic");
    game().Click("SelectPanel/double_panel/yes");
    game().Wait("HallPanel");
}

}  // namespace
}  // namespace test
