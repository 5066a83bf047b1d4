/*
 * Runs the client against a local server and checks the pop-ups of the lobby: level-ups,
 * achievements, rewards and new roles. A test starts in the hall, puts the player's level or
 * points on both sides, queues claims through `AchieveAnimation::AddHallAchieve`, and then reads
 * and clicks widgets by their paths. `self::player`, `self::old_level` and
 * `AchieveAnimation::Instance` are shared with the client, so the level has to be set before the
 * claim that depends on it. What matters throughout is order: which pop-up comes first, what holds
 * the next one back, and which claim an answer is booked for.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/scene/camera.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/flow/grants.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/profile/level_up_panel.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/map_manager.h"
#include "localserver/server.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"

namespace test {
namespace {

using namespace game;

// Achievements for the account levels 5, 15 and 30, worth 10, 20 and 40 points.
constexpr int kLevel5 = 801;
constexpr int kLevel15 = 802;
constexpr int kLevel30 = 803;

// The achievement pop-ups share this one path, so a test tells them apart by the text they show.
// Child widgets are reached by appending to it.
const std::string kAchievement = "AchieveAnimation/Bottom/normal_res/content";
const std::string kNewRole = "RoleGetPanel/HechengPanel/Anchor_bottom";

// Fills in only the template id; `emplace_back` returns the stored pointer, so the id is set on
// the very record that the list holds.
std::vector<self::RolePtr> Roles(std::initializer_list<int> ids) {
    std::vector<self::RolePtr> roles;
    for (const int id : ids) roles.emplace_back(std::make_shared<kez::role_t>())->set_template_id(id);
    return roles;
}

class PopUps : public GameTest {
protected:
    void SetUp() override { LaunchToHall(); }

    /// Changes the server's record and the client's alike.
    void Edit(const std::function<void(kez::player_t&)>& edit) {
        // The same function runs on two records, the server's and the client's, so an edit has to
        // give the same result on both: set a value rather than add to it.
        game().application().server().EditPlayer(self::player->guid(), edit);
        edit(*self::player);
    }
    void SetLevel(int level) {
        Edit([&](kez::player_t& player) { player.set_level(level); });
        // Equal levels mean that no level-up is due. A test that wants the level-up panel lowers
        // `old_level` after this call.
        self::old_level = level;
    }

    void Acknowledge(int achievement) {
        // The name is checked before the click, since OK closes this pop-up and the next in the
        // queue then shows on the same widgets.
        game().Wait(kAchievement);
        EXPECT_EQ(game().Text(kAchievement + "/tiaodai/label"), Config::get_t_achievement(achievement)->name);
        game().StepSeconds(0.5f);
        game().Click(kAchievement + "/ok_btn");
    }
    /// OKs each pop-up in turn; then no further claim comes, and signing in again shows the same points.
    void AcknowledgeInTurn(std::initializer_list<int> achievements, int points) {
        for (const int achievement : achievements) Acknowledge(achievement);
        ExpectNoClaim();
        EXPECT_EQ(self::player->achieve_point(), points);
        LaunchToHall();
        EXPECT_EQ(self::player->achieve_point(), points);
    }
    /// Claims the achievement from a server that keeps its answers back until told, and dismisses the
    /// time-out.
    void ClaimAndTimeOut(int achievement) {
        // Replies are held before the claim is made, or its answer could slip through. They are
        // still held on return, and the caller has to release them.
        game().application().server().HoldReplies(true);
        AchieveAnimation::AddHallAchieve(achievement, false);
        // One second past the client's own wait, so the time-out dialog is up when its single
        // button is clicked.
        game().StepSeconds(GameTcp::kDefaultWaitSeconds + 1);
        game().Click("SelectPanel/single_panel/single");
    }
    void ExpectNoClaim() {
        // Five frames give a waiting claim the chance to start; a shown mask would mean that a
        // request is under way, a shown pop-up that it was answered.
        game().Step(5);
        EXPECT_FALSE(game().IsShown("MaskPanel") || game().IsShown(kAchievement));
    }

    /// "2>3" while a further level is to come, else "2".
    std::string ShownLevels() {
        const std::string level = game().Text(kAchievement + "/lb/achieve_level");
        // The arrow decides, not the second label: with it, "1" and "2" give "1>2"; without it the
        // second label is left unread.
        if (!game().IsShown(kAchievement + "/arrow")) return level;
        return level + ">" + game().Text(kAchievement + "/next_level_lb");
    }
};

TEST_F(PopUps, ALevelUpComesFirstAndThenEachAchievementInTurn) {
    SetLevel(15);
    // Has to follow `SetLevel(15)`, which makes both levels equal; 4 against 15 is what brings up
    // the level-up panel.
    self::old_level = 4;
    AchieveAnimation::AddHallAchieve(kLevel5, true);
    // An id without a table entry has to be passed over: the pop-ups that follow are those of
    // levels 5 and 15, with nothing between them.
    AchieveAnimation::AddHallAchieve(/*no such achievement*/ 7, true);
    HallPanel::ShowTip();
    EXPECT_EQ(game().Text("LevelUpPanel/old_level/num") + ">" + game().Text("LevelUpPanel/new_level/num"),
              "4>15");
    ExpectNoClaim();
    // Neither a refresh of the red dots nor an achievement made meanwhile comes over it.
    HallPanel::ShowTip();
    AchieveAnimation::AddHallAchieve(kLevel15, false);
    ExpectNoClaim();

    game().Click("LevelUpPanel/bg");
    game().Wait(kAchievement);
    // Asking again while the first pop-up is open must not claim the second. If it did, the points
    // would already be 10 + 20 = 30 instead of 10.
    HallPanel::ShowTip();
    game().StepSeconds(1);
    EXPECT_EQ(self::player->achieve_point(), 10) << "the second waits for the OK";
    AcknowledgeInTurn({kLevel5, kLevel15}, 30);
}

// Each pop-up reads a click by the clicked widget's name, and other names do nothing.
TEST_F(PopUps, ThePopUpsTakeTheirClicksByTheWidgetsName) {
    SetLevel(15);
    self::old_level = 4;
    AchieveAnimation::AddHallAchieve(kLevel5, true);
    HallPanel::ShowTip();
    // This reference is good only while the panel exists, and the click on "bg" below closes it.
    auto& level_up = GUIRoot::GetPanel("LevelUpPanel")->Get<LevelUpPanel>();
    level_up.OnClick(level_up.Child("old_level"));
    ExpectNoClaim();
    EXPECT_TRUE(game().IsShown("LevelUpPanel/bg"));
    level_up.OnClick(level_up.Child("bg"));
    game().Wait(kAchievement);
    EXPECT_FALSE(GUIRoot::HasGUI("LevelUpPanel"));

    AchieveAnimation& pop_ups = *AchieveAnimation::Instance;
    game().StepSeconds(0.5f);
    // A click on the description has to leave the pop-up open; the clicks on `can_btn` and
    // `ok_btn` after it still need it.
    pop_ups.OnClick(*game().Find(kAchievement + "/desc"));
    pop_ups.OnClick(*game().Find(kAchievement + "/can_btn"));
    game().Wait("SharePanel/share_panel");
    EXPECT_TRUE(game().IsShown(kAchievement)) << "sharing leaves the pop-up";
    GUIRoot::HideGUI("SharePanel", true);
    pop_ups.OnClick(*game().Find(kAchievement + "/ok_btn"));
    ExpectNoClaim();
    EXPECT_EQ(self::player->achieve_point(), 10);
}

// The battle queue is filled by hand with two clones of the pop-up's own model. A `Ref` turns
// false once its object is destroyed, which is how the test sees that a toast has had its time.
TEST_F(PopUps, ABattlesToastsShowInTurnEachForItsOwnTime) {
    AchieveAnimation& pop_ups = *AchieveAnimation::Instance;
    const Object& model = pop_ups.Child("normal_res");
    const Ref<Object> first = &model.Clone(pop_ups.Child("Bottom"));
    const Ref<Object> second = &model.Clone(pop_ups.Child("Bottom"));
    // Both maps are keyed by place in the queue: toast 0 stays for half a second, toast 1 for a
    // whole one.
    pop_ups.fightQueue = {.Length = 2, .need_s = {{0, 0.5f}, {1, 1}}, .objs = {{0, first}, {1, second}}};
    // Plays whole frames and so may overrun by a part of one. The checks keep clear of the changes
    // at 0.5 and 1.5 seconds: they fall at about 0.25, 0.75, 1.25 and 1.85.
    const auto play = [&](float seconds) {
        for (float played = 0; played < seconds; played += Driver::kFrame) {
            game().Step();
            AchieveAnimation::UpdateFightAchieve();
        }
    };
    play(0.25f);
    EXPECT_TRUE(first->active());
    EXPECT_FALSE(second->active());
    play(0.5f);
    EXPECT_FALSE(first) << "shown for its half second";
    EXPECT_TRUE(second->active());
    EXPECT_EQ(pop_ups.fightQueue.now_pos, 1);
    play(0.5f);
    EXPECT_TRUE(second) << "shown for its whole second";
    play(0.6f);
    EXPECT_FALSE(second);
    // A position equal to the length, 2, means that the queue has played out; clearing it then
    // resets the length.
    EXPECT_EQ(pop_ups.fightQueue.now_pos, 2);
    AchieveAnimation::ClearFightQueue();
    EXPECT_EQ(pop_ups.fightQueue.Length, 0);
}

TEST_F(PopUps, RewardsHoldTheAchievementsBack) {
    SetLevel(5);
    // The rewards are on screen before the achievement is queued. Neither the queueing nor
    // `ShowTip` may start a claim over them; closing them does, without a further call.
    Grants{.rewards = {{kRewardResource, kResourceGold, 5}}}.Show();
    AchieveAnimation::AddHallAchieve(kLevel5, false);
    HallPanel::ShowTip();
    ExpectNoClaim();
    game().Click("GainPanel/bg");
    Acknowledge(kLevel5);
}

TEST_F(PopUps, TheRewardsHintAndTitleStandClearOfTheRewardsAndTheLastScrollsIntoViewAtEveryAspect) {
    const std::string view = "GainPanel/main_panel/reward_view";
    constexpr float kLeastGap = 8;
    for (const auto& [width, height] : {std::pair{1280, 720}, {960, 720}, {1600, 720}}) {
        // The options are set before the launch, so that the client starts at this size. The
        // interface's own size is read only after it.
        options_.width = width;
        options_.height = height;
        LaunchToHall().WaitGone("MessagePanel");
        const engine::ui::Rect screen = engine::ui::Rect::Around({0, 0}, engine::ui::Root::size());
        for (const int count : {1, 7, 14, 21, 30}) {
            const std::string where = fmt::format("{} rewards, {} wide", count, width);
            std::vector<Rds> rewards;
            for (int each = 1; each <= count; ++each)
                rewards.push_back({kRewardResource, kResourceGold, each});
            GUIRoot::ShowGUI("GainPanel", {rewards});
            game().StepSeconds(1.5f);

            const engine::ui::Rect window = Area(view);
            const engine::ui::Rect hint = Area("GainPanel/main_panel/hint");
            const engine::ui::Rect title = Area("GainPanel/main_panel/title");
            // An area that equals its own intersection with the screen lies wholly inside it.
            EXPECT_EQ(hint.Intersection(screen), hint) << where;
            const std::vector<Ref<Object>>& icons = game().Find(view + "/reward_root")->children();
            ASSERT_EQ(icons.size(), static_cast<size_t>(count)) << where;
            for (const Ref<Object>& icon : icons) {
                // The name label is measured beside its icon, since it could come too near the
                // hint or title where the icon does not.
                for (const engine::ui::Rect& part : {Area(*icon), Area(icon->Child("name"))}) {
                    const engine::ui::Rect shown = part.Intersection(window);
                    // Rows scrolled out of the window are not seen, so they cannot crowd the hint
                    // or the title.
                    if (shown.empty()) continue;
                    // Widening the visible part by 8 on every side turns a gap that is too small
                    // into an overlap. An icon ending at 100 and a hint starting at 105 would
                    // overlap by 3 and fail.
                    const engine::ui::Rect margin{shown.min - kLeastGap, shown.max + kLeastGap};
                    EXPECT_TRUE(hint.Intersection(margin).empty()) << where;
                    EXPECT_TRUE(title.Intersection(margin).empty()) << where;
                }
            }
            EXPECT_EQ(Area(*icons.front()).Intersection(window), Area(*icons.front())) << where;

            // The last reward, scrolled to, opens its details like any other.
            game().Drag(view, {0, 1200});
            game().StepSeconds(1);
            // Measured anew, because the drag has moved the icons since the first measurements.
            const engine::ui::Rect last = Area(*icons.back());
            EXPECT_EQ(last.Intersection(window), last) << where;
            // Areas are in interface units while the pointer takes screen pixels.
            const Vec2 pixel = engine::ui::Root::InterfaceToScreen(last.center());
            game().Point(engine::PointerEvent::Phase::kDown, pixel);
            game().Point(engine::PointerEvent::Phase::kUp, pixel);
            EXPECT_TRUE(game().IsShown("DetailPanel")) << where;
            GUIRoot::HideGUI("DetailPanel", true);
            // Closed and not merely hidden, so the next count starts from a new panel. `icons`
            // refers into this panel and must not be used afterwards.
            GUIRoot::HideGUI("GainPanel", true);
            game().Step();
        }
    }
}

TEST_F(PopUps, ARefusedOrUnansweredClaimDoesNotBlockLaterOnes) {
    SetLevel(15);
    // Refused by the server, as level 15 is short of 30. The refusal has to free the queue, or the
    // claim for level 5 would wait behind it for good.
    AchieveAnimation::AddHallAchieve(kLevel30, false);
    AchieveAnimation::AddHallAchieve(kLevel5, false);
    Acknowledge(kLevel5);

    AchieveAnimation::AddHallAchieve(kLevel30, false);
    // No frame passes between the claim and the cut, so the claim gets no answer and has to run
    // into its time-out.
    GameTcp::Disconnect();
    game().StepSeconds(GameTcp::kDefaultWaitSeconds + 1);
    GameTcp::ReConnect();
    game().WaitGone("MaskPanel");
    AchieveAnimation::AddHallAchieve(kLevel15, false);
    Acknowledge(kLevel15);
    // Only the two granted claims count: 10 + 20 = 30, without the 40 of the refused one.
    EXPECT_EQ(self::player->achieve_point(), 30);
}

TEST_F(PopUps, AGrantThatComesAfterItsTimeOutIsBookedForItsOwnClaim) {
    SetLevel(15);
    ClaimAndTimeOut(kLevel5);
    AchieveAnimation::AddHallAchieve(kLevel15, false);
    // Lets the second claim start while the first one's answer is still held, so that the late
    // grant arrives with another claim waiting. Booked for the wrong claim, it would show the
    // wrong name first.
    game().Step(5);
    game().application().server().HoldReplies(false);
    AcknowledgeInTurn({kLevel5, kLevel15}, 30);
}

TEST_F(PopUps, ARefusalThatComesAfterItsTimeOutLetsTheNextClaimGo) {
    SetLevel(15);
    // The late answer is a refusal this time. Taken for the answer to the level 5 claim, it would
    // drop an achievement that the player is due.
    ClaimAndTimeOut(kLevel30);
    AchieveAnimation::AddHallAchieve(kLevel5, false);
    game().application().server().HoldReplies(false);
    Acknowledge(kLevel5);
    EXPECT_EQ(self::player->achieve_point(), 10);
}

TEST_F(PopUps, AnotherRequestsErrorDoesNotMixUpTwoClaims) {
    SetLevel(15);
    AchieveAnimation::AddHallAchieve(kLevel5, false);
    AchieveAnimation::AddHallAchieve(kLevel15, false);
    // An error that belongs to neither claim. Were it counted as the first one's answer, each
    // grant after it would be matched to the wrong achievement.
    Push<protocol::game::smsg_error>(opclient_t::SMSG_ERROR, "code: 50001 text: 'No'");
    GUIRoot::ShowGUI("MaskPanel", {});  // Keeps the driver at the server's pace.
    game().Wait(kAchievement);
    GUIRoot::HideGUI("MaskPanel", true);
    game().StepSeconds(2);
    Acknowledge(kLevel5);
    Acknowledge(kLevel15);
}

TEST_F(PopUps, ADoubleTapOnOkClosesThatPopUpAlone) {
    SetLevel(30);
    AchieveAnimation::AddHallAchieve(kLevel5, false);
    AchieveAnimation::AddHallAchieve(kLevel15, false);
    AchieveAnimation::AddHallAchieve(kLevel30, false);
    game().Wait(kAchievement);
    game().StepSeconds(0.5f);
    // Taken once, as the next pop-up has its OK button in the same place; that is what makes a
    // second tap dangerous.
    const Vec2 ok = game().PixelOf(kAchievement + "/ok_btn");
    // Both taps are queued before a single frame is stepped. If the second also closed a pop-up,
    // the one for level 15 would be gone before it is acknowledged.
    for (int tap = 0; tap < 2; ++tap) {
        for (const auto phase : {engine::PointerEvent::Phase::kDown, engine::PointerEvent::Phase::kUp})
            engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, ok});
    }
    game().Step();
    Acknowledge(kLevel15);
    Acknowledge(kLevel30);
    // None was lost or booked twice: 10 + 20 + 40 = 70.
    EXPECT_EQ(self::player->achieve_point(), 70);
    LaunchToHall();
    EXPECT_EQ(self::player->achieve_point(), 70);
}

TEST_F(PopUps, TheLevelBarCountsThePointsIn) {
    // Levels 2, 3, 4, 9 and 10 take 20, 50, 90, 570 and 730 points.
    const struct {
        // The points held before the claim, the levels shown before and after the count, and where
        // the bar ends. In the third case 19 + 40 = 59 passes level 3 at 50, leaving 9 of the 40
        // points up to level 4 at 90. In the second, 10 + 10 = 20 just reaches level 2, so the bar
        // is empty.
        int points, achievement;
        const char *first, *last;
        float bar;
        bool counted;
    } cases[] = {
        {0, kLevel5, "1", "1", 0.5f, true},
        {10, kLevel5, "1>2", "2", 0, true},
        {19, kLevel30, "1>2", "3", 9 / 40.0f, true},
        {570, kLevel5, "10", "10", 1, false},
    };
    SetLevel(30);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.points);
        // The claimed achievements are cleared along with the points, because the cases claim the
        // same one more than once.
        Edit([&](kez::player_t& player) {
            player.set_achieve_point(each.points);
            player.clear_achieve_reward();
        });
        AchieveAnimation::AddHallAchieve(each.achievement, false);
        game().Wait(kAchievement);
        EXPECT_EQ(ShownLevels(), each.first);
        game().StepSeconds(2);
        EXPECT_EQ(ShownLevels(), each.last);
        EXPECT_FLOAT_EQ(game().Find(kAchievement + "/slider")->Get<ProgressBar>().value(), each.bar);
        // The top level has no bar to count the points into.
        const hall_achieve_data& shown = AchieveAnimation::Instance->Shown();
        EXPECT_EQ(shown.achieve_id, each.achievement);
        EXPECT_EQ(shown.now_point, each.points);
        EXPECT_EQ(shown.finish, each.counted);
        if (each.counted) {
            // The total counted up to, for example 19 + 40 = 59, while `now_point` keeps the total
            // from before the claim.
            EXPECT_EQ(shown.current_point, each.points + Config::get_t_achievement(each.achievement)->point);
        }
        Acknowledge(each.achievement);
    }
}

TEST_F(PopUps, NewRolesGiveBackTheHallAndItsCameraWhetherItWasHiddenOrClosed) {
    const auto camera = [] { return LuaHelper::GetMapManager()->m_cam->object().position(); };
    // Gives the camera time to come to rest, since this position is what the later ones are
    // compared with.
    game().StepSeconds(2);
    const Vec3 in_hall = camera();
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        // Leaves a panel that exists but is hidden, to check that giving back the hall does not
        // also show what was not on screen.
        GUIRoot::ShowGUI("DetailPanel");
        GUIRoot::HideGUI("DetailPanel", false);
        // Taken before the hall is closed, so the list names it in both rounds and `Show` has to
        // bring it back even when it no longer exists.
        const std::vector<std::string> everything = GUIRoot::names();
        if (closed) GUIRoot::HideGUI("HallPanel", true);
        // The roles come one after the other, and the rewards follow once the second is
        // acknowledged.
        Grants{{{kRewardResource, kResourceGold, 5}}, Roles({1002, 2006})}.Show(everything);
        for (const int id : {1002, 2006}) {
            game().StepSeconds(1.5f);
            EXPECT_FALSE(game().IsShown("HallPanel") || game().IsShown("TopPanel"));
            EXPECT_EQ(game().Text(kNewRole + "/name"), Config::get_t_role(id)->name);
            game().Click(kNewRole + "/ok_btn");
        }
        game().Click("GainPanel/bg");
        game().StepSeconds(3);
        EXPECT_TRUE(game().IsShown("HallPanel") && game().IsShown("TopPanel") &&
                    game().IsShown("NoticePanel"));
        EXPECT_FALSE(game().IsShown("DetailPanel")) << "it was hidden before";
        EXPECT_LT(glm::distance(camera(), in_hall), 0.05f);
    }
}

TEST_F(PopUps, ANewRoleLeadsOnToAchievementsButJoiningATeamLeadsToNothing) {
    SetLevel(5);
    // Queued before the role is shown; acknowledging the role is what brings the pop-up, with no
    // call to `ShowTip`.
    AchieveAnimation::AddHallAchieve(kLevel5, true);
    Grants{.roles = Roles({1002})}.Show({"HallPanel", "TopPanel"});
    game().Click(kNewRole + "/ok_btn");
    Acknowledge(kLevel5);

    Grants{{{kRewardResource, kResourceGold, 5}}, Roles({1003})}.Show({"HallPanel", "TopPanel"});
    // Arrives while the new role is still open. The role panel goes, and neither the hall nor the
    // pending rewards may open in its place.
    Message::add_message({.name = "team_join_msg"});
    game().WaitGone("RoleGetPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("HallPanel") || GUIRoot::HasGUI("GainPanel"));
}

TEST_F(PopUps, TheAchievementScreenLeadsBackToTheHall) {
    game().Click(InHall(hall_button::kAchievements));
    game().Wait("NewAchievePanel");
    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Wait("HallPanel");
    EXPECT_FALSE(game().IsShown("NewAchievePanel") || game().IsShown("BackPanel"));
}

}  // namespace
}  // namespace test
