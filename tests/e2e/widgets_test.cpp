/*
 * Opens the shared widgets of the hall one at a time and checks what they show, how they change
 * over time and what a click on them does. Each test starts in the hall with the hall's own panel
 * and any toast taken away, then shows a panel through GUIRoot with a list of arguments or asks an
 * icon panel for a piece. Time passes only as the test steps the game, so fades and delays are
 * checked at chosen moments. Showing a panel that is already open updates it, and several tests
 * rely on that.
 */
#include <gmock/gmock.h>

#include "engine/scene/animator.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/state.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/load_panel.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kHorn = 50010001;

class WidgetsTest : public GameTest {
protected:
    void SetUp() override {
        LaunchToHall();
        // Some tests need these two gone: one expects the hall panel to be absent until the
        // loading screen opens it, and others time a toast from its first showing. The step
        // afterwards lets the closing take effect.
        GUIRoot::HideGUI("HallPanel", true);
        GUIRoot::HideGUI("MessagePanel", true);
        game().Step();
    }
};

std::string SpriteOf(const Object& widget, std::string_view path) {
    return widget.Get<Sprite>(path).sprite_name();
}

/// The label's text, or "hidden".
std::string Shown(const Object& widget, std::string_view path) {
    return widget.Child(path).active() ? widget.Get<Label>(path).text() : "hidden";
}

/// "*" for each lit star and "." for each unlit one.
std::string Stars(const Object& parent) {
    std::string stars;
    for (const Ref<Object>& child : parent.children()) {
        const Ref<Sprite> sprite = child->GetComponent<Sprite>();
        // Children without a sprite, hidden ones and other decorations are passed over. Two lit
        // stars and an unlit one give "**.", in the order of the children.
        if (!sprite || !child->active() || !sprite->sprite_name().starts_with("star_")) continue;
        stars += sprite->sprite_name() == "star_icon1" ? '*' : '.';
    }
    return stars;
}

TEST_F(WidgetsTest, ADialogRunsTheChosenActionOfItsLatestRequestAndThenCloses) {
    std::string ran;
    // Each action adds its own letter, so the string tells which ones ran, in what order and how
    // often.
    const auto note = [&](char letter) { return Action(kForever, [&ran, letter] { ran += letter; }); };

    GUIRoot::ShowGUI("SelectPanel", {"first", "Yes", note('a'), "No", note('b')});
    // The later request replaces the earlier one altogether: with text alone there is one button,
    // and pressing it must run neither a nor b.
    GUIRoot::ShowGUI("SelectPanel", {"text alone"});
    EXPECT_FALSE(game().IsShown("SelectPanel/double_panel"));
    game().Click("SelectPanel/single_panel/single");

    GUIRoot::ShowGUI("SelectPanel", {"first", "OK", note('c')});
    // Here "No" comes without an action. Pressing it must do nothing but close, and must not fall
    // back on c from the request before.
    GUIRoot::ShowGUI("SelectPanel", {"second", "Yes", note('d'), "No"});
    EXPECT_FALSE(game().IsShown("SelectPanel/single_panel"));
    game().Click("SelectPanel/double_panel/no");

    GUIRoot::ShowGUI("SelectPanel", {"third", "Yes", nullptr, "No", note('e')});
    game().Click("SelectPanel/double_panel/no");

    // The action asks for the same dialog again while the dialog is still handling the click.
    // Closing comes after the action, so the new request goes with it and nothing is left open.
    GUIRoot::ShowGUI("SelectPanel",
                     {"fourth", "OK", {kForever, [] { GUIRoot::ShowGUI("SelectPanel", {"fifth"}); }}});
    game().Click("SelectPanel/single_panel/single");
    EXPECT_FALSE(GUIRoot::HasGUI("SelectPanel"));
    EXPECT_EQ(ran, "e");
}

TEST_F(WidgetsTest, AToastFitsItsTextFadesAndStartsOver) {
    const auto alpha = [&] { return game().Find("MessagePanel")->Get<Panel>().alpha(); };
    GUIRoot::ShowGUI("MessagePanel", {"short"});
    const Object& board = *game().Find("MessagePanel/Anchor_top/baseboard");
    constexpr float kLeastWidth = 464;
    EXPECT_EQ(board.Get<Widget>().width(), kLeastWidth);
    // The toast stays opaque for three seconds and fades over the next two. At four seconds half
    // of the fade is over, which gives 0.5.
    game().StepSeconds(4);
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);

    // A text a little narrower than the board with its margins still leaves the board as it is.
    std::string fitting = "w";
    // Adds a letter at a time until the label is just over 364 wide. The assertion after the loop
    // makes sure that the last letter did not carry it past 400.
    while (board.Get<Label>("des").width() <= kLeastWidth - 100) {
        fitting += 'w';
        GUIRoot::ShowGUI("MessagePanel", {fitting});
    }
    ASSERT_LE(board.Get<Label>("des").width(), 400);
    // The board does not follow the label at once: a label of 380 with its 100 of margins would
    // come to 480, yet the board stays at 464.
    EXPECT_EQ(board.Get<Widget>().width(), kLeastWidth);
    GUIRoot::ShowGUI("MessagePanel", {std::string(40, 'w')});
    const int widened = board.Get<Label>("des").width() + 100;
    EXPECT_EQ(board.Get<Widget>().width(), widened);
    GUIRoot::ShowGUI("MessagePanel", {"short"});
    // The width only grows while the toast is open; it does not go back for a shorter text.
    EXPECT_EQ(board.Get<Widget>().width(), widened) << "a short text after a long one";
    // Showing the toast again restarts its clock: it is still opaque after 2.9 seconds and gone
    // after 5.1, counted from here and not from the first text.
    GUIRoot::ShowGUI("MessagePanel", {std::string(40, 'w')});
    game().StepSeconds(2.9f);
    EXPECT_EQ(alpha(), 1);
    game().StepSeconds(2.2f);
    EXPECT_FALSE(GUIRoot::HasGUI("MessagePanel"));
}

TEST_F(WidgetsTest, AToastTooWideForOneLineKeepsEveryLineOnItsBoard) {
    const std::string board = "MessagePanel/Anchor_top/baseboard";
    GUIRoot::ShowGUI("MessagePanel", {"short"});
    game().Step();
    // The top edge of a one-line board, taken as the mark that both later boards must keep to.
    const float one_line_top = Area(board).max.y;
    GUIRoot::ShowGUI("MessagePanel",
                     {ScriptText("Server_battle_not_counted") + " " + ScriptText("Server_counts_not_taken")});
    game().Step();
    EXPECT_GT(game().Find(board)->Get<Label>("des").height(), 44) << "two lines at least";
    EXPECT_TRUE(Within(board + "/des", board));
    EXPECT_EQ(Area(board).max.y, one_line_top) << "the board grows downwards, clear of the bars above it";
    GUIRoot::ShowGUI("MessagePanel", {"short"});
    game().Step();
    EXPECT_EQ(game().Find(board)->Get<Widget>().height(), 44) << "one line again";
    EXPECT_EQ(Area(board).max.y, one_line_top);
}

TEST_F(WidgetsTest, TheMaskSwallowsClicksBeforeItShows) {
    GUIRoot::ShowGUI("DetailPanel", {"1+2"});
    GUIRoot::ShowGUI("MaskPanel", {});
    EXPECT_EQ(game().Text("MaskPanel/desc"), ScriptText("MaskPanel_001"));
    // A press in the corner, outside the card, which would otherwise close the card. No step is
    // made after the mask is asked for, so it has to catch the pointer at once.
    game().Point(engine::PointerEvent::Phase::kDown, {2, 2});
    game().Point(engine::PointerEvent::Phase::kUp, {2, 2});
    EXPECT_TRUE(GUIRoot::HasGUI("DetailPanel"));
    GUIRoot::ShowGUI("MaskPanel", {""});
    EXPECT_EQ(game().Text("MaskPanel/desc"), "");
}

TEST_F(WidgetsTest, TheLoadingScreenFillsForTwoSecondsThenActsOnceAndCloses) {
    int runs = 0;
    GUIRoot::ShowGUI("LoadPanel", {false, nullptr});
    // The action is handed over while the screen is still filling. It has to wait until the two
    // seconds are over, and then run once, not on every step that follows.
    LoadPanel::Instance->close({kForever, [&] { ++runs; }});
    game().StepSeconds(2);
    EXPECT_EQ(runs, 0);
    game().StepSeconds(0.3f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(LoadPanel::Instance);
}

TEST_F(WidgetsTest, AFullLoadingScreenWaitsForABattleButOtherwiseOpensTheHall) {
    // Set before the screen is shown, as the state decides what a full screen does. Five seconds
    // are far more than it takes to fill, so it is the battle that holds it open.
    State::cur_state = GameState::ss_ofbattle;
    GUIRoot::ShowGUI("LoadPanel", {false, ""});
    game().StepSeconds(5);
    EXPECT_EQ(game().Text("LoadPanel/Anchor_bottom/des"), ScriptText("LoadPanel_003"));
    EXPECT_FALSE(GUIRoot::HasGUI("HallPanel"));

    State::cur_state = GameState::ss_hall;
    // One step is enough: the waiting screen looks at the state again on each step, rather than
    // once when it is full.
    game().Step();
    EXPECT_FALSE(GUIRoot::HasGUI("LoadPanel"));
    EXPECT_TRUE(GUIRoot::HasGUI("HallPanel"));
}

TEST_F(WidgetsTest, IconsTakeTheirFrameCountAndClick) {
    IconPanel& icons = *IconPanel::Instance;
    // An unknown resource gives an empty reference and no exception, so callers can test for it.
    EXPECT_FALSE(icons.GetIcon("no_such_res", {}, "check"));
    for (const auto& [quality, frame] : {std::pair{2, "djframe-purple"},
                                         {13, "djframe-y_sp"},
                                         {17, "djframe-blue_sp"},
                                         {7, "djframe-blue"}}) {
        EXPECT_EQ(SpriteOf(*icons.GetIcon("item_res", {}, "check", quality), "frame"), frame);
    }

    int clicks = 0;
    Object& icon =
        *icons.GetIcon("item_res", {"icon", {kForever, [&](Object&) { ++clicks; }}}, "check", 3, 25);
    // Placed under a named object, so that the icon has a path which the click below can find.
    Attach(icon, *game().Find("IconPanel")).SetName("mine");
    EXPECT_EQ(icon.Get<Sprite>("icon").atlas(), "common");
    EXPECT_EQ(Shown(icon, "num"), "25");
    icons.ModifyIcon(icon, "plus", 17);
    // The number 17 gave djframe-blue_sp through GetIcon above but gives djframe-y here, so the
    // two calls cannot be swapped for each other.
    EXPECT_EQ(SpriteOf(icon, "frame"), "djframe-y");

    // Refreshing an icon must find its picture even after the child was renamed. A count of 1
    // hides the number, and the empty click argument leaves the earlier handler in place, as the
    // click below shows.
    icon.Child("icon").SetName("renamed");
    icons.GetIcon(icon, "item_res", {}, "minus", {}, 1);
    EXPECT_EQ(SpriteOf(icon, "renamed"), "minus");
    EXPECT_EQ(Shown(icon, "num"), "hidden");
    game().Click("IconPanel/mine/renamed");
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, NewPortraitsMarkBoysAndRedressedOnesGirls) {
    AvaIconPanel& portraits = *AvaIconPanel::Instance;
    const auto badge = [](const Object& portrait) {
        return portrait.Child("sex").active() ? SpriteOf(portrait, "sex") : "";
    };
    const int avatar = self::player->avatar_on();
    // A new portrait made with 1 as its last argument shows no badge, and one made with 0 shows
    // the boy's. Only ModifyAvatar, further down, turns a 1 into the girl's badge.
    EXPECT_EQ(badge(*portraits.GetAvatarSex("avatar_res", {}, avatar, "", 1, 1)), "");

    Object& boy = *portraits.GetAvatarSex("social_res", {}, avatar, "", 2, 0);
    EXPECT_EQ(badge(boy), "boy_icon");
    EXPECT_EQ(boy.Get<Sprite>("frame").width(), 96);

    // Neither id 0 is known, so the portrait must end up with the avatar and the frame 2 it was
    // made with, while the badge still changes.
    portraits.ModifyAvatar(boy, /*unknown*/ 0, "", /*unknown*/ 0, 1);
    EXPECT_EQ(badge(boy), "girl_icon");
    EXPECT_EQ(SpriteOf(boy, "avatar"), Config::get_t_avatar(avatar)->icon);
    EXPECT_EQ(SpriteOf(boy, "frame"), Config::get_t_toukuang(2)->big_icon);
}

TEST_F(WidgetsTest, CupBadgesFanTheirStarsAndCountPastTheLastTier) {
    const IconPanel& icons = *IconPanel::Instance;
    const auto tilts = [&](int max_star, bool is_big) {
        int id = 0;
        while (Config::t_cups.at(id).max_star != max_star) ++id;
        const Object& badge = icons.GetCup(id, false, is_big, false);
        std::vector<long> tenths;
        for (int slot = 1; slot <= max_star; ++slot) {
            const float degrees = badge.Child(std::to_string(slot)).local_euler_angles().z;
            // Brings an angle into the range from -180 to 180 and counts it in tenths of a degree,
            // so whole numbers can be compared: 330 degrees become -30, and so -300.
            tenths.push_back(std::lround(10 * std::remainder(degrees, 360)));
        }
        return tenths;
    };
    // Four stars stand at 30, 0, -30 and -60 degrees, so they are not centred. Five are, and on a
    // small badge they fan less: 35 degrees at the ends instead of 52.5.
    EXPECT_THAT(tilts(4, true), ElementsAre(300, 0, -300, -600));
    EXPECT_THAT(tilts(5, true), ElementsAre(525, 300, 0, -300, -525));
    EXPECT_THAT(tilts(5, false), ElementsAre(350, 200, 0, -200, -350));

    // The cup's id tells how many stars are lit: two for cup 2 and one for cup 1. With the second
    // argument true, cup 0 shows all three.
    EXPECT_EQ(Stars(icons.GetCup(2, false, true, false)), "**.");
    EXPECT_EQ(Stars(icons.GetCup(0, true, false, false)), "***");
    EXPECT_EQ(Stars(icons.GetCupInf(1).Child("cup_icon/star_root")), "*..");

    // An id past the table is drawn as the last cup with the excess as a number: last + 7 shows 7,
    // and last itself shows no number in GetCupInf.
    const int last = static_cast<int>(Config::t_cups.size()) - 1;
    EXPECT_EQ(Stars(icons.GetCup(last, false, true, false)), "*");
    EXPECT_EQ(Shown(icons.GetCup(last + 7, false, true, false), "lv/lv_view/Label"), "7");
    EXPECT_EQ(Shown(icons.GetCupInf(last), "cup_icon/num"), "");
    EXPECT_EQ(Shown(icons.GetCupInf(last + 7), "cup_icon/num"), "7");
}

TEST_F(WidgetsTest, TheBackBarFollowsTheStoreAndItsMode) {
    const std::string account = "BackPanel/Anchor_top_left/account_info/";
    // The rows go over one bar that stays open, so each mode must also hide what the one before
    // showed. Mode 0 comes last and leaves the level bar visible for the checks below.
    for (const auto& [mode, level, cup] :
         {std::tuple{3, false, false}, {1, false, true}, {2, true, false}, {0, true, true}}) {
        GUIRoot::ShowGUI("BackPanel", {mode});
        EXPECT_EQ(game().IsShown(account + "exp"), level) << mode;
        EXPECT_EQ(game().IsShown(account + "cup_btn"), cup) << mode;
    }

    self::player->set_qixp(5);
    // Adding snow refreshes the whole bar, the token figure too: 5 units of a ten-thousandth show
    // as 0.0005.
    self::add_resource(kResourceSnow, 12);
    EXPECT_EQ(game().Text("BackPanel/Anchor_top_right/snow_pro/num"), "12");
    EXPECT_EQ(game().Text("BackPanel/Anchor_top_right/gold_pro/num"), "0.0005");
    EXPECT_EQ(game().Find("BackPanel/Anchor_top_right/snow_pro")->Get<engine::Animator>().current_state(),
              "jewel_up");
    game().Click("BackPanel/Anchor_top_right/gold_pro/qixp");
    EXPECT_EQ(game().Text("DetailPanel/normal_des/name"), Config::get_t_resource(kResourceTokenPoint)->name);

    // A level equal to the size of the table has no next step to count towards, so the bar is full
    // and its label empty.
    self::player->set_level(static_cast<int>(Config::t_exps.size()));
    BackPanel::RefreshInf();
    EXPECT_EQ(game().Text(account + "exp/Label"), "");
    EXPECT_EQ(game().Find(account + "exp")->Get<ProgressBar>().value(), 1);

    GUIRoot::HideGUI("BackPanel", true);
    // Resources may change while no bar is open, and the refresh must then do nothing.
    EXPECT_NO_THROW(self::add_resource(kResourceSnow, 1));
}

TEST_F(WidgetsTest, TheRewardPopUpsTitleFadesInRightOfTheMiddleAndThenRisesFromTheMiddle) {
    GUIRoot::ShowGUI("GainPanel", {std::vector<Rds>{{kRewardResource, kResourceJewel, 20}}});
    const Object& title = *game().Find("GainPanel/main_panel/title");
    // The three moments add up to 0.3, 0.5 and 0.8 seconds after the pop-up opens: the title
    // stands still to the right, is on its way up from the middle, and has arrived.
    game().StepSeconds(0.3f);
    EXPECT_EQ(title.local_position(), Vec3(43.125f, 123, 0)) << "fading in";
    game().StepSeconds(0.2f);
    EXPECT_EQ(title.local_position().x, 0) << "rising";
    EXPECT_GT(title.local_position().y, 123);
    EXPECT_LT(title.local_position().y, 320);
    game().StepSeconds(0.3f);
    EXPECT_EQ(title.local_position(), Vec3(0, 320, 0));
}

TEST_F(WidgetsTest, TheRewardPopUpShowsKnownRewardsAndOpensTheirCards) {
    self::add_item(kHorn, 3);
    // Four rewards give three icons, as item 404 is not in the tables and is left out. The head
    // frame shows no number although it comes with 30, and the token points show as 0.0005.
    GUIRoot::ShowGUI("GainPanel", {std::vector<Rds>{{kRewardItem, kHorn, 2},
                                                    {kRewardItem, 404, 1},
                                                    {kRewardHeadFrame, 2, 30},
                                                    {kRewardResource, kResourceTokenPoint, 5}}});
    game().StepSeconds(1.2f);
    const Object& icons = *game().Find("GainPanel/main_panel/reward_view/reward_root");
    std::vector<std::string> counts;
    for (const Ref<Object>& icon : icons.children()) counts.push_back(Shown(*icon, "num"));
    EXPECT_THAT(counts, ElementsAre("2", "hidden", "0.0005"));

    game().Click("GainPanel/main_panel/reward_view/reward_root/gain_reward_res/" +
                 DetailKey(kRewardItem, kHorn));
    // A key without a plus, one without numbers and two with unknown ids: each must leave the open
    // card as it was.
    for (const char* bad_key : {"12", "x+y", "2+404", "11+404"}) GUIRoot::ShowGUI("DetailPanel", {bad_key});
    // The card gives the number owned, 3, and not the 2 of the reward. The brackets on either side
    // belong to the label's colour marks.
    EXPECT_THAT(game().Text("DetailPanel/normal_des/num"), HasSubstr("]3["));

    // A key of kind 11 switches the card to its other layout, so the one used for items has to be
    // hidden.
    GUIRoot::ShowGUI("DetailPanel", {"11+3"});
    EXPECT_FALSE(game().IsShown("DetailPanel/normal_des"));
    EXPECT_THAT(
        game().Text("DetailPanel/exp_des/desc"),
        testing::ContainsRegex(fmt::format("(^|[^0-9]){}([^0-9]|$)", Config::get_t_talent(3)->param3 / 100)));
    // The card lies over the pop-up, so it is closed first; only then does a click reach the
    // pop-up's own background.
    game().Click("DetailPanel/bg");
    game().Click("GainPanel/bg");
    EXPECT_FALSE(GUIRoot::HasGUI("GainPanel"));
}

}  // namespace
}  // namespace test
