/*
 * Drives the battle display end to end: each test starts the game, enters a staged battle, changes
 * the battle's state directly or presses keys and buttons, and reads back what the panel's objects
 * show. The fixture owns the stage and turns paths relative to the panel into lookups and clicks.
 * Control goes from Enter, which must come first because the panel belongs to the running battle,
 * to a change of state, to Settle or a longer step, and then to the expectations. Battle state
 * such as the players list, the end time and the stored quality is static, so tests change it in
 * place and let the next refresh pick it up.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

#include "engine/scene/quality.h"
#include "engine/ui/label.h"
#include "engine/ui/stacking.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/widget.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/state.h"
#include "game/shell/prelude.h"
#include "localserver/settings.h"
#include "tests/driver/battle_stage.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The stage lives in the fixture, so the references that tests take from it stay good until the
// test ends or calls Enter again.
class Hud : public GameTest {
protected:
    // The argument is evaluated before emplace destroys the old stage, so on a second call the new
    // launch happens first and the previous stage goes afterwards. References from an earlier
    // Enter are dead from then on.
    BattleStage& Enter(BattleStage::Kind kind = BattleStage::kOfflineSingle) {
        return stage_.emplace(LaunchToHall(), kind);
    }

    static BattlePanel& hud() { return *Battle::battle_panel; }
    // Bars are found by the unit's guid, which is the name of its child below hp_panel, so this
    // works only once the panel has made that unit's bar.
    static Object& BarOf(const BattleAnimal& bp) {
        return hud().Child("bottomleft/hp_panel/" + bp.animal.guid);
    }
    // Asks about the whole hierarchy, so an object whose own flag is on still counts as hidden
    // below an inactive parent. The tests of single bars use active() instead, which concerns the
    // bar alone.
    static bool Shows(const std::string& path) { return hud().Child(path).active_in_hierarchy(); }
    std::string Text(const std::string& path) { return game().Text("BattlePanel/" + path); }
    void Click(const std::string& path) { game().Click("BattlePanel/" + path); }
    /// Long enough for everything that is refreshed now and then.
    void Settle() { game().StepSeconds(0.4f); }

    // Returns the texts in the order in which the labels are found; the ElementsAre checks depend
    // on that order.
    static std::vector<std::string> TextsBelow(const std::string& path) {
        std::vector<std::string> texts;
        for (const Ref<Label>& label : hud().Child(path).GetComponentsInChildren<Label>())
            texts.push_back(label->text());
        return texts;
    }

    /// Whether anything below `behind` is drawn in front of something below `front` in the display's own
    /// panel: the sticks and the bars have panels of their own, behind it.
    static bool DrawnInFront(const Object& behind, const Object& front) {
        const auto panel = [](const engine::ui::Placement& placement) {
            return std::pair(placement.order.panel_depth, placement.order.panel_index);
        };
        // One pass is enough because the list runs from back to front. A panel is noted once a
        // widget of `front` has been met in it, and a later widget of `behind` in the same panel
        // must then be drawn over it. If `front` has no widgets the answer is false, so the tests
        // first assert that what they compare is on show.
        std::set<std::pair<int, int>> panels_with_front;
        for (const auto& placed : engine::ui::Stacking::Current().Widgets()) {
            const Object& object = placed.component->object();
            // This comes before the insertion below, so a widget lying within both objects is not
            // counted as being in front of itself.
            if (object.IsWithin(behind) && panels_with_front.contains(panel(placed))) return true;
            if (object.IsWithin(front)) panels_with_front.insert(panel(placed));
        }
        return false;
    }

private:
    std::optional<BattleStage> stage_;
};

// Follows one enemy's bar through energy, damage, a larger health maximum and invisibility, with
// the local player's bar as the counterpart.
TEST_F(Hud, BarsShowHealthEnergyAndMedalsOfThoseInSight) {
    BattleStage& stage = Enter();
    BattleAnimalPlayer& enemy = stage.enemy(0);
    BattleStage::Place(enemy, {3, 0});
    enemy.player.score = 90'000;
    // 450 energy must light the first medal, leave the second about half full and the third empty.
    // The wide tolerance on the second allows for energy changing while the battle runs.
    enemy.player.cost = 450;
    Settle();
    const Object& bar = BarOf(enemy);
    const auto value = [&](const char* path) { return bar.Get<ProgressBar>(path).value(); };
    ASSERT_TRUE(bar.active());
    EXPECT_GT(bar.position().x, BarOf(stage.me()).position().x + 100);
    EXPECT_EQ(bar.Get<Sprite>("bg/hp/fill").sprite_name(), "zdxt_005");
    EXPECT_EQ(bar.Get<Sprite>("icon").sprite_name(), "mc_one");
    EXPECT_TRUE(bar.Child("pow_bg/pow_1/border").active());
    EXPECT_FALSE(bar.Child("pow_bg/pow_2/border").active());
    EXPECT_NEAR(value("pow_bg/pow_2"), 0.5f, 0.3f);
    EXPECT_EQ(value("pow_bg/pow_3"), 0);

    enemy.player.hp = enemy.attr->max_hp() / 2;
    game().StepSeconds(0.2f);
    EXPECT_NEAR(value("bg/hp"), 0.5f, 0.05f);
    // The back bar trails the front one: 0.2 s after the hit it has dropped only from 1 to about
    // 0.9. At that pace the remaining 0.4 takes 0.8 s, so the further second below is enough for
    // it to catch up.
    EXPECT_NEAR(value("bg/hpbg"), 0.9f, 0.02f);
    game().StepSeconds(1);
    EXPECT_NEAR(value("bg/hpbg"), value("bg/hp"), 0.05f);

    // Raising the maximum after the bar was built checks that the ticks are laid out again.
    enemy.add_attr_value(slot::kMaxHp, 600, true);
    Settle();
    const auto ticks =
        std::ranges::count(bar.Child("bg").children(), "jg_copy", [](auto& c) { return c->name(); });
    // One tick for each full 250 points, but none at the very end of the bar, hence the minus one:
    // a maximum of 1000 gives 3 ticks and 1001 gives 4.
    EXPECT_EQ(ticks, (enemy.attr->max_hp() - 1) / 250);

    // Both units turn invisible, yet only the enemy's bar may go: players still see their own.
    enemy.add_attr_value(slot::kInvisible, 1, true);
    stage.me().add_attr_value(slot::kInvisible, 1, true);
    Settle();
    EXPECT_FALSE(bar.active());
    EXPECT_TRUE(BarOf(stage.me()).active());
}

// Each unit has a queue of its own, so the enemy's number does not wait behind the three of the
// local player.
TEST_F(Hud, NumbersComeOutOneAtATimeForEachUnit) {
    BattleStage& stage = Enter();
    game().StepSeconds(2);
    for (const char* text : {"11", "12", "13"}) hud().add_text(stage.me(), text, FloatingText::kDamage);
    hud().add_text(stage.enemy(0), "21", FloatingText::kCritical);
    const auto numbers = [] { return TextsBelow("bottomleft/num_panel"); };
    game().Step();
    EXPECT_THAT(numbers(), testing::UnorderedElementsAre("11", "21"));
    game().StepSeconds(0.25f);
    // "12" has joined the first two, while "13" is still waiting. A gap of 0.2 s and a life of 1 s
    // would fit all four checks: "13" would then start at 0.4 s, be alone at 1.25 s and be gone by
    // 1.55 s.
    EXPECT_THAT(numbers(), SizeIs(3));
    game().StepSeconds(1);
    EXPECT_THAT(numbers(), ElementsAre("13"));
    game().StepSeconds(0.3f);
    EXPECT_THAT(numbers(), IsEmpty());
}

TEST_F(Hud, KillsAreReportedInTurnAndCountedOnTheBoard) {
    BattleStage& stage = Enter();
    // All three fall within the same frame, so the feed has to queue them; the loop below steps 3
    // s between reports and expects exactly one victim at a time.
    for (int i = 0; i < 3; ++i) BattleStage::KnockOut(stage.me(), stage.enemy(i));
    stage.enemy(3).player.score = 90'000;
    Settle();
    for (int i = 0; i < 3; ++i, game().StepSeconds(3)) {
        EXPECT_EQ(Text("top/kill_report/right_role"), stage.enemy(i).player.name);
        EXPECT_EQ(Text("top/kill_report/text"), i < 2 ? "knocked out" : "Hat trick!");
    }
    EXPECT_FALSE(Shows("top/kill_report"));

    EXPECT_EQ(Text("topright/mb/kill"), "3");
    EXPECT_EQ(Text("topright/rank/rank_list0/name"), stage.enemy(3).player.name);
    Click("topright/rank/toggle/killRankBtn");
    EXPECT_EQ(Text("topright/rank/rank_list0/name"), stage.me().player.name);
    // Text returns the raw string, so the colour code in front of the number is part of the
    // expected value.
    EXPECT_EQ(Text("topright/rank/rank_list_me/score"), "[D0A851FF]3");
    EXPECT_EQ(Text("topright/rank/rank_list_me/rank"), "[D0A851FF]2") << "still the place by score";
}

// Each name stands under its own portrait: the widest names that a player may take are cut short rather than
// run into each other.
TEST_F(Hud, TheKillFeedsNamesKeepApartHoweverWide) {
    BattleStage& stage = Enter();
    const std::string names[] = {"WWWWWWWWWWWWWWWW", "雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪"};
    for (int i = 0; i < std::ssize(names); ++i, game().StepSeconds(3)) {
        // Killer and victim get the same name, so both sides of the feed are at their widest at
        // once.
        stage.me().player.name = stage.enemy(i).player.name = names[i];
        BattleStage::KnockOut(stage.me(), stage.enemy(i));
        Settle();
        // The label keeps the full name even when the printed one is cut, so this also proves that
        // this round's report, not the previous one, is being measured.
        EXPECT_EQ(Text("top/kill_report/left_role"), names[i]);
        EXPECT_FALSE(
            Overlap("BattlePanel/top/kill_report/left_role", "BattlePanel/top/kill_report/right_role"))
            << names[i];
    }
}

// A name on the board stays on one line of letters still large enough to read, and a name too wide for that
// ends in an ellipsis; a name that fits a little smaller keeps all its letters.
TEST_F(Hud, TheBoardShowsEachNameOnOneLineOfReadableLetters) {
    BattleStage& stage = Enter();
    const std::pair<std::string, bool> names[] = {
        {"WWWWWWWWWWWWWWWW", false}, {"雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪", false}, {"SneakyMoose", true}};
    for (int i = 0; i < std::ssize(names); ++i) {
        stage.enemy(i).player.name = names[i].first;
        // Scores of 9000, 8999 and 8998 pin the names to rows 0, 1 and 2 in the order of the
        // array.
        stage.enemy(i).player.score = 9'000 - i;
    }
    Settle();
    for (int row = 0; row < std::ssize(names); ++row) {
        const auto& [text, whole] = names[row];
        const Label& name = hud().Child(fmt::format("topright/rank/rank_list{}/name", row)).Get<Label>();
        ASSERT_EQ(name.text(), text);
        EXPECT_GE(name.printed_font_size(), 20) << text;
        // A height of at most one line's worth at the printed size means that the name did not
        // wrap.
        EXPECT_LE(name.printed_size().y, name.printed_font_size() * engine::ui::kLineHeight) << text;
        EXPECT_LE(name.printed_size().x, name.size().x) << text;
        // Measures the whole name at the size really printed, with no width limit. A name marked
        // false must be wider than its label here, which shows that it was cut rather than shrunk
        // further; one marked true must fit.
        const float unbroken =
            engine::ui::LayOutText(engine::ui::ParsePlain(text), {.font_size = name.printed_font_size()})
                .size.x;
        EXPECT_EQ(unbroken <= name.size().x, whole) << text;
    }
}

TEST_F(Hud, TheDeathReportEndsWithTheRevivalHoweverLateItOpens) {
    BattleStage& stage = Enter();
    BattleStage::KnockOut(stage.enemy(0), stage.me());
    Settle();
    EXPECT_EQ(Text("die_report/text"), "Knocked out by [FFC83D]" + stage.enemy(0).player.name + "[-]");
    // The count rounds up: 0.4 s into a wait of 5 s there are 4.6 s left, shown as 5, and after 4
    // s more the remaining 0.6 s is shown as 1.
    EXPECT_EQ(Text("die_report/fuhuo"), "5");
    game().StepSeconds(4);
    EXPECT_EQ(Text("die_report/fuhuo"), "1");

    // Sets the panel up again in the middle of the wait. The killer's name is lost, so the general
    // text appears, but the report must still close when the player revives.
    hud().InitBattlePanel();
    EXPECT_EQ(Text("die_report/text"), "You were knocked out");
    game().WaitUntil(
        "the revival", [&] { return !stage.me().is_die; }, 2);
    EXPECT_FALSE(Shows("die_report"));
}

// The Yeti's warning stands between the kill feed and the death report, and all three can show at once: a
// player knocked out while it counts reads it whole, plate and all, at every aspect.
TEST_F(Hud, TheBossWarningStandsClearOfTheKillFeedAndTheDeathReportAtEveryAspect) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}}) {
        // The size has to be set before Enter, since each round launches the game afresh with
        // these options.
        options_.width = width;
        options_.height = height;
        BattleStage& stage = Enter();
        hud().show_boss_tips(Config::get_t_script_str("BattlePanel_030"), 8, false);
        BattleStage::KnockOut(stage.enemy(0), stage.me());
        Settle();
        // Without this the overlap checks could pass simply because one of the reports was not on
        // screen. The warning counts from 8, so it outlasts Settle.
        ASSERT_TRUE(Shows("die_report") && Shows("top/kill_report")) << width;
        const std::string plate = "BattlePanel/top/tips/plate";
        EXPECT_FALSE(Overlap(plate, "BattlePanel/die_report")) << width;
        for (const char* name : {"left_role", "right_role"})
            EXPECT_FALSE(Overlap(plate, std::string("BattlePanel/top/kill_report/") + name))
                << name << ", " << width;
    }
}

TEST_F(Hud, TheClockCountsDownInStages) {
    Enter();
    const auto leave = [&](int seconds) {
        // Solves for the end time that leaves the wanted seconds: frames left are exTime plus the
        // battle's 8 minutes minus the current frame, zhen. The 18 extra frames are used up by the
        // steps in Settle, so the clock still reads 02:01 for 121 afterwards.
        Battle::exTime = BattlePlayers::zhen + seconds * kFramesPerSecond + 18 - 8 * 60 * kFramesPerSecond;
        Settle();
    };
    leave(121);
    EXPECT_EQ(Text("topright/mb/time"), "02:01");
    // The large title belongs to the last two minutes: it is absent at 121 s, there at 119 s, and
    // has changed to its red label by 10 s.
    EXPECT_FALSE(Shows("top/time_panel/title"));
    leave(119);
    EXPECT_EQ(Text("top/time_panel/title/end_time_normal"), "01:59");
    EXPECT_TRUE(self::IsRevisability);
    leave(10);
    EXPECT_EQ(Text("top/time_panel/title/end_time_red"), "00:10");
    EXPECT_FALSE(Shows("top/time_panel/title/end_time_normal"));
    EXPECT_FALSE(self::IsRevisability);
}

TEST_F(Hud, SpecialSkillsNeedEnergyExceptToLeaveTheSnowman) {
    BattleStage& stage = Enter();
    battle_player& me = stage.me().player;
    me.cost = BattlePlayers::POWERUP - 1;
    game().TapKey(engine::Key::k1);
    // Waiting for the message proves that the key press was handled, so the check that nothing
    // changed is not merely made too early.
    game().Wait("MessagePanel", 1);
    EXPECT_FALSE(me.is_xueren);

    me.cost = BattlePlayers::POWERUP;
    game().TapKey(engine::Key::k1);
    game().WaitUntil(
        "the snowman", [&] { return me.is_xueren; }, 2);
    game().StepSeconds(2);
    // With no energy at all the same key must still work, because leaving the snowman is free.
    me.cost = 0;
    game().TapKey(engine::Key::k1);
    game().WaitUntil(
        "the child again", [&] { return !me.is_xueren; }, 2);
}

TEST_F(Hud, BlockingARobotIsRefusedAndSaysSo) {
    Enter();
    // The button is made by hand: its own name selects the action and its child's name carries the
    // number of the player to block, here one that belongs to a robot.
    Object& button = Object::Create("black_list", hud().object());
    Object::Create(std::to_string(kMaxRobotNumber), button);
    // A copy, not a reference, so the list can be compared after the click; the half second of
    // play below gives a late change time to show.
    const std::vector<uint64_t> blocked = self::black_guids;
    hud().OnClick(button);
    game().Wait("MessagePanel", 1);
    EXPECT_THAT(Toast(), HasSubstr("cannot"));
    EXPECT_FALSE(button.active());
    game().StepSeconds(0.5f);
    EXPECT_EQ(self::black_guids, blocked);
}

TEST_F(Hud, AQualityChoiceAppliesOnlyWhenConfirmed) {
    Enter();
    for (const char* last : {"close_btn", "quality_ok_btn"}) {
        // On the second round this also proves that closing the panel threw away the choice made
        // in the first.
        EXPECT_EQ(self::quality, 0);
        Click("topright/mb/picQua");
        Click("quality_panel/mid");
        EXPECT_TRUE(Shows("quality_panel/mid/tip"));
        Click(std::string("quality_panel/") + last);
        EXPECT_FALSE(Shows("quality_panel"));
    }
    EXPECT_EQ(engine::Quality::level(), 1);

    // The level is static and would survive the relaunch. Resetting it to 0 makes sure that the 1
    // found afterwards comes from the stored choice.
    engine::Quality::SetLevel(0);
    LaunchToHall();
    EXPECT_EQ(self::quality, 1);
    EXPECT_EQ(engine::Quality::level(), 1);
}

TEST_F(Hud, ArrowsAndTheBossPanelFollowTheirTargets) {
    BattleStage& stage = Enter();
    // Places the enemy first and the local player second, so the arrow for the second place has
    // nobody to point to and stays hidden.
    stage.enemy(0).player.score = 90'000;
    stage.me().player.score = 80'000;
    BattleAnimalBoss& boss = BattleStage::SummonBoss({0, 24});
    Settle();
    EXPECT_LT(hud().Child("center/guid/first").position().x, -900);
    EXPECT_TRUE(Shows("center/guid/first"));
    EXPECT_FALSE(Shows("center/guid/sec")) << "that is the local player";
    EXPECT_TRUE(Shows("center/guid/boss_sign"));
    EXPECT_EQ(Text("topleft/boss_info/time_label"), "01:30");
    // They reach into the corners at any aspect, so they pass behind the rest of the display, the plate of
    // the last minutes' countdown among it, but in front of the move stick, which would hide them in its
    // corner.
    Battle::exTime = BattlePlayers::zhen + 90 * kFramesPerSecond - 8 * 60 * kFramesPerSecond;
    Settle();
    ASSERT_TRUE(Shows("top/time_panel/title"));
    for (const char* part :
         {"topright", "topleft", "bottomright", "bottomleft/exp", "Bottom", "top", "left"}) {
        EXPECT_FALSE(DrawnInFront(hud().Child("center/guid"), hud().Child(part))) << part;
    }
    EXPECT_TRUE(DrawnInFront(hud().Child("center/guid"), hud().Child("bottomleft/move")));

    // Brings the leader next to the local player, where no arrow is needed, and the boss's sign
    // and panel go with the boss.
    BattleStage::Place(stage.enemy(0), {3, 0});
    BattleStage::KnockOut(stage.me(), boss);
    Settle();
    for (const char* gone : {"center/guid/first", "center/guid/boss_sign", "topleft/boss_info"}) {
        EXPECT_FALSE(Shows(gone)) << gone;
    }

    // Of the 1900 ms about 1500 are left after Settle, and the label shows whole seconds rounded
    // down, so 1.
    stage.me().add_buff(buff_ids::kBossCrown, 0, 1900);
    Settle();
    EXPECT_EQ(Text("left/buff/label"), "1");
    game().WaitGone("BattlePanel/left/buff", 2);

    // With two players there is no third place, and its arrow is left as it stands.
    std::vector<std::string> others;
    for (const auto& unit : BattlePlayers::players_list) {
        if (unit->player.guid != stage.me().player.guid && unit->player.guid != stage.enemy(0).player.guid)
            others.push_back(unit->player.guid);
    }
    // The guids were copied out first, so the players list is not walked while players are being
    // removed from it.
    for (const std::string& guid : others) BattlePlayers::delplayer(guid);
    BattlePlayers::change_player_list();
    ASSERT_EQ(BattlePlayers::players_list.size(), 2);
    // Switched on by hand: if the refresh still handled a third place with only two players, it
    // would change this arrow.
    hud().Child("center/guid/third").SetActive(true);
    Settle();
    EXPECT_TRUE(Shows("center/guid/third"));
}

TEST_F(Hud, TeamMessagesGoThroughTheServerAndShowFiveAtATime) {
    BattleStage& stage = Enter(BattleStage::kOnlineTeam);
    const auto messages = [] { return TextsBelow("left/team_msg_panel"); };
    // An ally's bar has a fill of its own; an enemy's uses zdxt_005, as the first test checks.
    EXPECT_EQ(BarOf(stage.ally(0)).Get<Sprite>("bg/hp/fill").sprite_name(), "zdxt_004");
    std::vector<std::string> allies;
    // The local player counts towards the team size but is no ally, so a team of 3 would give
    // allies 0 and 1.
    for (int k = 0; k + 1 < localserver::Settings{}.battle.team_size; ++k)
        allies.push_back(stage.ally(k).player.name);
    EXPECT_EQ(TextsBelow("center/teamer_guide_panel"), allies);

    Click("topright/kjMsg");
    const Object& list = hud().Child("topright/cts");
    ASSERT_EQ(list.child_count(), std::ssize(Config::l_battle_msg));
    for (int i = 0; i < list.child_count(); ++i) EXPECT_EQ(list.child(i).local_position().y, -40.0f * i);
    // Gives the second row a name that the path in the click below can use.
    hud().Child("topright/cts").child(1).SetName("help");
    Click("topright/cts/help/2");
    EXPECT_FALSE(Shows("topright/cts"));
    // The message is not shown at once but comes back from the server, hence the wait. The 2.2 s
    // afterwards clear it away, so that it does not add to the counts that follow.
    game().WaitUntil(
        "the message", [&] { return !messages().empty(); }, 2);
    EXPECT_THAT(messages(), ElementsAre(EndsWith(stage.me().player.name + "[-] : Help!")));
    game().StepSeconds(2.2f);

    BattlePlayers::BattleInsideMsg1(stage.enemy(0).player.guid, 1);
    // Seven from an ally and one from an enemy: five show first and two after them, which accounts
    // for the ally's seven and shows that the enemy's message is left out.
    for (int i = 0; i < 7; ++i) BattlePlayers::BattleInsideMsg1(stage.ally(0).player.guid, 1);
    Settle();
    EXPECT_THAT(messages(), SizeIs(5));
    game().StepSeconds(2);
    EXPECT_THAT(messages(), SizeIs(2));

    stage.enemy(0).player.score = 50'000;
    // Two allies with 30,000 each make 60,000, so the local team leads although the best single
    // score is the enemy's 50,000.
    stage.ally(0).player.score = stage.ally(1).player.score = 30'000;
    Settle();
    Click("topright/rank/toggle/killRankBtn");
    EXPECT_EQ(Text("topright/rank/rank_list0/name"), Config::get_t_teamid(stage.me().player.camp)->name);
    EXPECT_FALSE(Shows("topright/rank/rank_list2"));
}

// The team battle's board is written in white on both tabs, whatever colour the single battle's rows take.
TEST_F(Hud, ATeamBattlesBoardIsWhiteOnBothTabs) {
    Enter(BattleStage::kOnlineTeam);
    for (const char* tab : {"killRankBtn", "scoreRankBtn"}) {
        Click(std::string("topright/rank/toggle/") + tab);
        Settle();
        // Makes sure that the second row is in use, so the colours are not read from a hidden one.
        ASSERT_TRUE(Shows("topright/rank/rank_list1")) << tab;
        for (const char* row : {"rank_list0", "rank_list1", "rank_list_me"}) {
            for (const char* label : {"name", "score"}) {
                const std::string path = std::string("topright/rank/") + row + "/" + label;
                EXPECT_EQ(hud().Get<Label>(path).color(), Color()) << tab << ", " << path;
            }
        }
    }
}

// A boss warning counts to a moment within the battle, never past its end.
TEST_F(Hud, ABossWarningEndsWhereItWouldOutlastTheBattle) {
    Enter();
    const auto leave_seconds = [](int seconds) {
        // The same sum as in the clock test, but with the battle's length taken from turnTime and
        // without spare frames; the whole result is cast back to int.
        Battle::exTime = static_cast<int>(BattlePlayers::zhen + seconds * kFramesPerSecond -
                                          Battle::turnTime * 60 * kFramesPerSecond);
    };
    leave_seconds(30);
    hud().show_boss_tips("in {0}", 5, false);
    Settle();
    EXPECT_EQ(Text("top/tips"), "in 5");
    // The warning still has over 4 s to count but the battle only 3, so the text must go now. The
    // last step runs beyond the battle's end to see that it stays away.
    leave_seconds(3);
    game().StepSeconds(1);
    EXPECT_EQ(Text("top/tips"), "");
    game().StepSeconds(3);
    EXPECT_EQ(Text("top/tips"), "") << "nor does it come back";
}

TEST_F(Hud, LeavingInTheMiddleOfEverythingLeavesNothingRunning) {
    BattleStage& stage = Enter();
    hud().show_boss_tips("in {0}", 9, true);
    game().StepSeconds(1.2f);
    // 7.8 s of the 9 are left, rounded up. The warning is still counting and two knockouts are
    // being reported when the battle is left.
    EXPECT_EQ(Text("top/tips"), "in 8");
    BattleStage::KnockOut(stage.enemy(0), stage.enemy(1));
    BattleStage::KnockOut(stage.enemy(0), stage.me());
    Settle();

    State::ChangeState(GameState::ss_hall);
    game().Wait("HallPanel");
    game().WaitGone("LoadPanel");
    // Built on the running game instead of through Enter, which would launch again: only within
    // the same run could a leftover count or report reach the next battle.
    const BattleStage next(game(), BattleStage::kOfflineSingle);
    EXPECT_EQ(Text("top/tips"), "");
    EXPECT_FALSE(Shows("top/kill_report"));
    EXPECT_TRUE(BarOf(next.me()).active());
}

}  // namespace
}  // namespace test
