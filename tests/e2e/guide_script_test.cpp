// The tutorial's machinery, on small scripts of its own.

#include <gmock/gmock.h>

#include "game/aftermath/tutorial/guide_kinds.h"
#include "game/aftermath/tutorial/new_player_guide.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/data/tables/config.h"
#include "game/flow/state.h"
#include "game/shell/prelude.h"
#include "tests/driver/game_test.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

using namespace game;
using namespace guide_action;
using namespace guide_test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Positions on the ground count ten thousand to one scene unit, so this point is 32 along x in the
// scene.
constexpr WorldPoint kStart{320000, 360000};
// The id in a prop's row is how actions and conditions name it: a kPlace condition with kMark
// among its parameters is about the row below with id 2.
constexpr int kRobot = 1, kMark = 2, kGift = 3, kYeti = 4;
const t_preguide kRobotRow{kRobot, 1, guide_prop::kRobot, 400000, 360000, 1};
const t_preguide kMarkRow{kMark, 1, guide_prop::kMark, 355000, 359800};
const t_preguide kGiftRow{kGift, 1, guide_prop::kItem, 320000, 390000, 200};
const t_preguide kYetiRow{kYeti, 1, guide_prop::kBoss, 0, 0, 91};
const t_guide_condition kClicked{.id = 90, .type = kClick, .param_string = "skip_step"};
const t_guide_init kAsk{.id = 91, .type = kSay, .param_string = "guide_welcome"};

class GuideScriptTest : public GameTest {
protected:
    /// Enters a tutorial of one step.
    void Play(const std::vector<t_preguide>& props, const std::vector<guide_step_info>& children) {
        LaunchToHall();
        Config::t_guides.Clear();
        Config::t_preguides[1] = props;
        // Children are numbered from 1 in the order given, and one number is the key in all three
        // tables, so child() == 2 means that the second one is being played. The increment sits in
        // the last assignment, which must stay last.
        for (int id = 1; const guide_step_info& child : children) {
            Config::t_guides[id] = {id, 1, id};
            Config::t_guide_inits[id] = child.inits;
            Config::t_guide_conditions[id++] = child.conditions;
        }
        State::ChangeState(GameState::ss_newplayerguide);
        game().WaitUntil("the first step", [] { return child() != 0; });
        game().WaitGone("LoadPanel");
    }

    static int child() { return NewPlayerGuide::position().child; }
    static battle_player& me() { return BattlePlayers::me->player; }
    // The lookup is dereferenced unchecked, so a script must hold kRobotRow before this is called.
    static BattleAnimalPlayer& robot() { return *BattlePlayers::FindPlayer("2"); }
    static Object& Widget(const std::string& path) { return Battle::battle_panel->Child(path); }
    static bool Shows(const std::string& path) { return Widget(path).active_in_hierarchy(); }
    static std::string Count() { return Widget("guide_mask_panel/count_num").Get<Label>().text(); }
    void GoOn() {
        game().Click("BattlePanel/guide_mask_panel/skip_step");
        game().Step();
    }

    static std::vector<Ref<Object>> Shown(const std::string& name, const Object& below) {
        std::vector<Ref<Object>> found;
        below.Visit(engine::Search::kActive, [&](Object& object) {
            if (object.name() == name) found.emplace_back(object);
        });
        return found;
    }
    static std::vector<Ref<Object>> OnGround(const std::string& name) { return Shown(name, *UnitRoot()); }
};

// Each case becomes a child with one condition. The near miss must leave the script where it is
// after a frame, and the event must move it on by one child within a frame.
TEST_F(GuideScriptTest, EachConditionWaitsForItsOwnEvent) {
    struct Case {
        t_guide_condition condition;
        std::function<void()> near_miss, event;
        std::vector<t_guide_init> actions;
    };
    // Distance from the mark along x. At 5000 short of it the place counts as reached and at 5001
    // it does not, so the limit itself is inside.
    const auto place = [](int dx) { return [=] { me().SetPosition({355000 + dx, 359800}); }; };
    // Here the limit itself does not count: with 9000 in the row, a robot 9000 from its origin
    // leaves the condition unmet, and one at 9001 meets it.
    const auto run_off = [](int dx) { return [=] { robot().player.x = robot().ori_x + dx; }; };
    const auto last_hit = [](int kind) { return [=] { robot().attack_state = kind; }; };
    const auto hits = [](std::array<int, 3> counts) { return [=] { robot().attack_num = counts; }; };
    const auto set = [](auto member, int value) { return [=] { me().*member = value; }; };
    const auto nothing = [] {};
    using P = battle_player;
    // The fields: id, child step, type, sub-kind, then the parameters.
    const std::vector<Case> cases = {
        {{1, 0, kPlace, 1, 0, kMark}, place(-5001), place(-5000)},
        {{1, 0, kPlace, 2, kRobot, 0, 0, 9000},
         run_off(9000),
         run_off(9001),
         {{.type = kOrderRobot, .param_int = kRobot}}},
        {{1, 0, kHits, 1, kRobot}, last_hit(2), last_hit(1)},
        {{1, 0, kHits, 4, kRobot}, last_hit(3), last_hit(2)},
        {{1, 0, kHits, 5, kRobot}, last_hit(1), last_hit(3)},
        {{1, 0, kHits, 2, kRobot, 3}, hits({1, 2, 1}), hits({0, 3, 0})},
        {{1, 0, kHits, 6, kRobot, 3}, nothing, hits({1, 2, 0})},
        {{1, 0, kHits, 3, kRobot, 1}, hits({1, 1, 0}), hits({0, 0, 1})},
        {{1, 0, kGrowth, 1, 200101}, set(&P::skill_id, 200201), set(&P::skill_id, 200101)},
        {{1, 0, kGrowth, 5}, set(&P::skill_level, 2), set(&P::skill_level, 3)},
        {{1, 0, kGrowth, 3, 2}, set(&P::cost, 599), set(&P::cost, 600)},
        {{1, 0, kGrowth, 7, 1}, set(&P::cost, 301), set(&P::cost, 300)},
        {{1, 0, kState, 1, kRobot, 0, 0, 30}, set(&P::hp, 350), set(&P::hp, 250)},
        {{.id = 1, .type = kClickOrSilence, .param_string = "skip_step"},
         nothing,
         [&] { game().Click("BattlePanel/guide_mask_panel/skip_step"); },
         {kAsk, {.type = kPlayVoice, .param_string = "guide"}}},
        {{1, 0, kState, 2},
         nothing,
         [&] { game().StepSeconds(2); },
         {{.type = kPlayVoice, .param_string = "guide"}}},
        {{1, 0, kBuff, 0, buff_ids::kShield},
         nothing,
         [] { BattlePlayers::me->add_buff(buff_ids::kShield); }},
        {{1, 0, kBossDown}, nothing, [] { BattlePlayers::Boss->is_die = true; }},
    };
    std::vector<guide_step_info> children;
    for (const Case& each : cases) children.push_back({each.actions, {each.condition}});
    // A child that waits for a click follows the last case, so the script is still running when
    // that case's event moves it on.
    children.push_back({{}, {kClicked}});
    Play({kRobotRow, kMarkRow, kYetiRow}, children);

    for (int number = 1; const Case& each : cases) {
        each.near_miss();
        game().Step();
        // An ASSERT, since the cases after this one would be run against the wrong child. The
        // prefix increment below makes the next number both the expected child and the loop's new
        // counter.
        ASSERT_EQ(child(), number);
        each.event();
        game().Step();
        ASSERT_EQ(child(), ++number);
    }
}

// The second child has a limit of two seconds and a click to wait for. When the time runs out the
// failure is not shown yet; it comes up once the click is in, and the button then takes the stage
// back to its first child.
TEST_F(GuideScriptTest, AFailureWaitsForTheOtherConditionsAndThenResetsTheStage) {
    const t_guide_condition in_time{1, 0, kPlace, 1, 2, kMark};
    Play({kRobotRow, kMarkRow, kYetiRow}, {{{kAsk}, {kClicked}}, {{kAsk}, {in_time, kClicked}}, {}});
    GoOn();
    game().StepSeconds(1.5f);
    // Of the two seconds 1.5 are gone, and the half that is left reads as 1.
    EXPECT_EQ(Count(), "1");
    const auto old_boss = BattlePlayers::Boss;
    robot().player.hp = 10;
    robot().set_jf(0, 200000, 10000);
    game().StepSeconds(1);
    EXPECT_FALSE(Shows("task_restart"));

    GoOn();
    ASSERT_TRUE(Shows("task_restart"));
    game().Click("BattlePanel/task_restart/btn");
    game().StepSeconds(0.5f);
    EXPECT_EQ(child(), 1);
    EXPECT_FALSE(Shows("task_restart"));
    EXPECT_EQ(robot().player.position(), (WorldPoint{400000, 360000}));
    EXPECT_EQ(robot().player.hp, robot().attr->max_hp());
    EXPECT_NE(BattlePlayers::Boss, old_boss);
    EXPECT_THAT(OnGround("arrow_direction01"), SizeIs(1));
}

TEST_F(GuideScriptTest, TheBossMustBeSeenAndAlive) {
    const t_guide_init far_away{.type = kPlacePlayer, .offset_x = 150000, .offset_y = 150000};
    const t_guide_condition in_view{1, 0, kBossInView};
    Play({kYetiRow},
         {{{far_away, {.type = kWait, .param_int = 1}}, {in_view}}, {{kAsk}, {kClicked}}, {{}, {in_view}}});
    // The step's own wait is over after one second, so past two seconds the unseen boss is what
    // holds the script back.
    game().StepSeconds(2);
    EXPECT_EQ(child(), 1);
    me().SetPosition(kStart);
    game().StepSeconds(1);
    EXPECT_EQ(child(), 2);
    BattlePlayers::Boss->is_die = true;
    GoOn();
    EXPECT_TRUE(Shows("task_restart"));
}

TEST_F(GuideScriptTest, ALevelUpCanAddAPromptOfItsOwn) {
    constexpr int kGroup = 500;
    const t_guide_condition level_up{7, 0, kGrowth, 4, kClick, kGroup, 0, 0, "skip_step"};
    // The first child has neither actions nor conditions and is passed without a click. The second
    // waits for the level, then runs the actions of kGroup and waits for the click that its
    // condition names.
    Play({}, {{}, {{}, {level_up}}, {{}, {kClicked}}});
    Config::t_guide_inits[kGroup] = {kAsk, {.id = 92, .type = kPointAtWidget, .param_int = 1}};
    BattlePlayers::me->add_exp(100, false);
    game().Step(5);
    EXPECT_EQ(child(), 2);
    EXPECT_THAT(Shown("guide_res", Widget("guide_panel")), SizeIs(1));
    EXPECT_EQ(Config::t_guide_inits[kGroup][1].id, 92) << "the table's row was written to";
    GoOn();
    EXPECT_EQ(child(), 3);
    EXPECT_THAT(Shown("guide_res", Widget("guide_panel")), IsEmpty());
}

TEST_F(GuideScriptTest, PointersFollowTheirTargetsAndGoWithThem) {
    // kClicked is never met here, so the step lasts to the end, and the trail and the gift's
    // pointer have to go because of their own targets.
    const t_guide_condition arrived{5, 0, kPlace, 1, 0, kMark};
    Play({kMarkRow, kGiftRow}, {{{{.id = 5, .type = kTrailToProp, .param_int = kMark},
                                  {.id = 6, .type = kPointAtItem, .param_int = kGift},
                                  {.id = 7, .type = kPointAtWidgetFromLeft, .param_int = 1, .offset_x = 10}},
                                 {arrived, kClicked}}});
    // The mark lies a hair south of east, where the world's own headings come out reversed.
    const auto trail = OnGround("arrow_direction02");
    // The mark is 35000 away, 3.5 units, and the arrows stand one unit apart from the player on,
    // which gives three, the last at 3 units.
    ASSERT_THAT(trail, SizeIs(3));
    EXPECT_NEAR(trail.back()->position().x, kStart.x / 1e4 + 3, 0.01);
    EXPECT_NEAR(trail.back()->forward().x, -1, 0.01);
    // A left marker stands 300 right of and 80 above its target, and the row's offset moves it further.
    EXPECT_EQ(Shown("guide_res_left", Widget("guide_panel")).at(0)->position(),
              Widget("bottomleft/move").position() + Vec3(310, 80, 0));

    // Now 15000 remain, or 1.5 units, which leaves one arrow. The gift at x 320000 is to the
    // player's left, hence a pointer left of the middle.
    me().SetPosition({340000, 360000});
    game().StepSeconds(0.5f);
    EXPECT_THAT(OnGround("arrow_direction02"), SizeIs(1));
    EXPECT_LT(Shown("guide_res", Widget("guide_panel")).at(0)->position().x, -100);

    // The mark has to be reached in a frame of its own, or the move to the gift would hide the
    // arrival from the condition.
    me().SetPosition({355000, 360000});
    game().Step();
    me().SetPosition({kGiftRow.offset_x, kGiftRow.offset_y});
    game().StepSeconds(2);
    EXPECT_THAT(OnGround("arrow_direction02"), IsEmpty());
    EXPECT_THAT(Shown("guide_res", Widget("guide_panel")), IsEmpty());
}

TEST_F(GuideScriptTest, HiddenAndMaskedWidgetsLastUntilALaterAction) {
    // The hidden string lists ids with a bar between them, and an empty part names nothing. The
    // masks are bits, lowest for skill_mask: 5 is 1 + 4, the first and third, 2 is the second, and
    // 8 covers none of the three.
    const auto child_step = [](const char* hidden, int masks) {
        return guide_step_info{
            {kAsk, {.type = kHideWidgets, .param_string = hidden}, {.type = kMaskSkills, .param_int = masks}},
            {kClicked}};
    };
    const auto shown = [] {
        return std::array{Shows("bottomleft/move"), Shows("bottomright/jkb"), Shows("bottomright/skill_mask"),
                          Shows("bottomright/skill_mask_2"), Shows("bottomright/skill_mask_3")};
    };
    // The second child sets neither, so the first check sees what the first child left behind.
    // Each later action replaces the list before it: "|9" brings back widget 1 and keeps 9 hidden.
    Play({}, {child_step("1|9", 5), {{kAsk}, {kClicked}}, child_step("|9", 2), child_step("", 8)});
    GoOn();
    EXPECT_THAT(shown(), ElementsAre(false, false, true, false, true));
    GoOn();
    EXPECT_THAT(shown(), ElementsAre(true, false, false, true, false));
    GoOn();
    EXPECT_THAT(shown(), ElementsAre(true, true, false, false, false));
}

TEST_F(GuideScriptTest, AWaitCountsRealTime) {
    Play({}, {{{kAsk}, {kClicked}}, {{{.type = kWait, .param_int = 2}}, {}}, {{}, {kClicked}}});
    GoOn();
    // The wait must hold through frame 56 and be over by the end of the 64. At half scale a wait
    // on game time would take about twice as many frames and fail the last check.
    for (int frame = 0; frame < 64; ++frame) {
        ASSERT_TRUE(frame > 56 || child() == 2) << frame;
        Time::SetScale(0.5f);
        game().Step();
    }
    EXPECT_EQ(child(), 3);
}

TEST_F(GuideScriptTest, RowsThatNameNothingAreLoggedAndPassedOver) {
    guide_step_info broken;
    for (const int type : {kPointAtWidget, kTrailToProp, kPointAtItem, kOrderRobot, kTrailToCrown})
        broken.inits.push_back({.id = type, .type = type, .param_int = 77});
    broken.inits.push_back({.type = kHideWidgets, .param_string = "78|x"});
    broken.conditions = {{1, 0, kPlace, 1, 0, 77}, {2, 0, kPlace, 2, 77}, {3, 0, kHits, 6, kMark, 1},
                         {4, 0, kBossDown},        {5, 0, kState, 4, 2},  {6, 0, 11}};
    Play({kMarkRow}, {{{kAsk}, {kClicked}}, broken});

    const LogCapture log;
    GoOn();
    // The broken child is the last, so the tutorial ends, and the flag drops, just when none of
    // its conditions holds it back.
    game().WaitUntil("the server's answer", [] { return !Battle::is_newplayer_guide; });
    for (const char* line : {"t_preguide row 77", "row 2 is not a robot", "t_guide_btn_path row 78", "78|x"})
        EXPECT_THAT(log.text(), HasSubstr(line));
}

}  // namespace
}  // namespace test
