/*
 * Plays the hall through its panels against a running server, and reads the outcome from the
 * client's record in self::player, the widgets, and the role models under the unit root. A record
 * on the server is edited through SignInAgainAfter, which launches again because the client takes
 * the record in at sign-in; a test that writes to self::player changes just the client's copy.
 * Most chat lines are handed straight to HallPanel, with no server between. The later tests
 * largely measure layout: lines, icons and models must not run into each other or out of their
 * frames.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <set>

#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/root.h"
#include "engine/ui/text_layout.h"
#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/game_tcp.h"
#include "game/flow/server_hooks.h"
#include "game/flow/state.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"
#include "game/shell/resource_manager.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/support/free_port.h"

namespace test {
namespace {

using namespace game;
using testing::ElementsAre;

constexpr const char* kAchievementButton = "AchieveAnimation/Bottom/normal_res/content/ok_btn";
constexpr const char* kDialogButton = "SelectPanel/single_panel/single";

std::vector<std::string> ModelsInScene() {
    std::vector<std::string> names;
    for (const Ref<Object>& child : LuaHelper::GetResManager()->UnitRoot()->children()) {
        if (child->name().starts_with("role_")) names.push_back(child->name());
    }
    return names;
}

Object& Model(const std::string& name) { return LuaHelper::GetResManager()->UnitRoot()->Child(name); }

/// A world chat line (type 0) or a broadcast (type 1) as the hall's chat preview is handed it.
void SayInHall(const std::string& name, int type, const std::string& text) {
    // The panel's handler is called directly, so the line is among the view's children when this
    // returns, and a caller can measure it without a frame in between.
    protocol::game::smsg_chat chat;
    chat.set_player_name(name);
    chat.set_type(type);
    chat.set_text(text);
    HallPanel::Instance->SMSG_CHAT(chat);
}

/// All that the hall's claims can change.
std::string Possessions() {
    // One string, so that two moments are compared whole. The claims stand in the order first
    // recharge, month card, year card, and the ids of the roles owned close the line in list
    // order.
    const kez::player_t& player = *self::player;
    std::string text = fmt::format(
        "gold {} jewels {} snow {} fragments {} videos {} claims {} {} {} frames {} roles", player.gold(),
        player.jewel(), player.snow(), self::get_item_num(10001001), player.advertisement_num(),
        player.first_recharge(), player.yue_reward(), player.nian_reward(), player.toukuang_size());
    for (const self::RolePtr& role : self::roles) text += fmt::format(" {}", role->template_id());
    return text;
}

// The fixture for the hall: signing in on an edited record, collecting rewards, and handing in
// clicks and messages directly.
class Hall : public GameTest {
protected:
    void SignInAgainAfter(const std::function<void(kez::player_t&)>& edit) {
        // The guid is taken from the current session, so a hall must have been reached before. The
        // edit runs on the server's own record and may check it as well as change it.
        game().application().server().EditPlayer(self::player->guid(), edit);
        LaunchToHall();
    }

    /// Waits out the request, and dismisses whatever presents its rewards.
    void CollectRewards() {
        // The mask stands while a request is out. Then a won role shows its own panel first, and
        // the gain panel is clicked away in either case, so this is for claims that do pay.
        game().WaitGone("MaskPanel");
        if (game().IsShown("RoleGetPanel")) game().Click("RoleGetPanel/HechengPanel/Anchor_bottom/ok_btn");
        game().Click("GainPanel/bg");
        // New roles earn achievements.
        for (game().StepSeconds(2); game().IsShown(kAchievementButton); game().StepSeconds(2))
            game().Click(kAchievementButton);
    }

    /// A click that the next frame takes in, whatever lies there by then.
    static void PressPixel(Vec2 pixel) {
        using Phase = engine::PointerEvent::Phase;
        // Down and up are queued with no frame between them, so the next step handles the full
        // click, and two calls in a row make a double click within one frame.
        for (const Phase phase : {Phase::kDown, Phase::kUp})
            engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, pixel});
    }
    static void Press(const Vec3& place) { PressPixel(engine::ui::Root::InterfaceToScreen(Vec2(place))); }

    static void AnnounceBattle() {
        protocol::game::smsg_has_battle battle;
        battle.set_code("running");
        ServerHooks::offer_rejoin(s_net_message{.buffer = Encode(battle)});
    }
};

TEST_F(Hall, ATokenLaunchEndsInTheHallWithTheRoleToTurn) {
    options_.token = "a-token";
    LaunchToHall();
    const uint64_t guid = self::player->guid();
    EXPECT_TRUE(game().IsShown("TopPanel"));
    ASSERT_THAT(ModelsInScene(), ElementsAre("role_1001"));

    const Object& weapon = *Model("role_1001").FindDescendant("Bone001", engine::Search::kAll);
    HallScene::Instance().ChangeWeapon();
    EXPECT_FALSE(weapon.active()) << "hidden during the entrance";
    // One child, so the new weapon took the place of the old one instead of joining it.
    EXPECT_EQ(weapon.child_count(), 1);
    game().WaitUntil(
        "the weapon shows", [&] { return weapon.active(); }, 4);

    // A fresh role faces 360 - 45 = 315 degrees, and a drag of 90 to the right takes 90 off, which
    // leaves 225.
    game().Drag("HallPanel", {90, 0});
    EXPECT_NEAR(Model("role_1001").euler_angles().y, 360 - 45 - 90, 2);

    // The same role keeps its place and its heading when the hall comes back, even within one frame.
    GUIRoot::HideGUI("HallPanel", true);
    GUIRoot::ShowGUI("HallPanel", {});
    game().Step(2);
    EXPECT_TRUE(game().IsShown("TopPanel"));
    EXPECT_NEAR(Model("role_1001").euler_angles().y, 360 - 45 - 90, 2);
    // Another role does not inherit the turn: it starts at 315 again, and the model before it is
    // gone.
    HallScene::Instance().AddRole(Config::get_t_role(1002));
    ASSERT_THAT(ModelsInScene(), ElementsAre("role_1002"));
    EXPECT_NEAR(Model("role_1002").euler_angles().y, 360 - 45, 0.1f);

    // The same token signs in to the same player, and another token to a different one.
    LaunchToHall();
    EXPECT_EQ(self::player->guid(), guid);
    options_.token = "another-token";
    LaunchToHall();
    EXPECT_NE(self::player->guid(), guid);
}

TEST_F(Hall, OnlyTheLastRoleAskedForIsPresentedAndNoneOnceDismissed) {
    LaunchToHall();
    HallScene& scene = HallScene::Instance();
    // Both requests come before any frame. After 1.2 seconds the second role stands beside the
    // hall's own, and the first one was dropped on the way.
    scene.AddShowRole(1002);
    scene.AddShowRole(1003);
    game().StepSeconds(1.2f);
    EXPECT_THAT(ModelsInScene(), ElementsAre("role_1001", "role_1003"));

    // The dismissal comes while the role is still on its way, so it must cancel the request and
    // not just remove a model.
    scene.AddShowRole(1004);
    scene.RemoveShowRole();
    game().StepSeconds(1.2f);
    EXPECT_THAT(ModelsInScene(), ElementsAre("role_1001"));
}

TEST_F(Hall, VideosPayOneAfterTheOtherAndOnlyAStoredWaitHoldsOneBack) {
    LaunchToHall();
    uint64_t asked = 0;
    for (int video = 1; video <= 2; ++video) {
        // Taken anew before each video, so after the loop it bounds the time of the second reward
        // from below.
        asked = TimerManager::now();
        HallPanel::OpenVideo();
        CollectRewards();
        EXPECT_EQ(self::player->jewel(), video * rules::kJewelsPerVideo);
    }
    // The time of the last reward, which holds back no next one.
    EXPECT_GE(self::player->advertisement_time(), asked);
    EXPECT_LE(self::player->advertisement_time(), TimerManager::now());

    // The day's count is the server's to keep: asked once more, it says no itself.
    SignInAgainAfter([](kez::player_t& player) { player.set_advertisement_num(rules::kVideosPerDay); });
    HallPanel::OpenVideo();
    // The request does go out, so the mask is waited for; the refusal shows in the missing reward
    // and the unchanged count.
    game().WaitGone("MaskPanel");
    EXPECT_FALSE(game().IsShown("GainPanel"));
    EXPECT_EQ(self::player->advertisement_num(), rules::kVideosPerDay);

    // With a stored time one minute ahead the client refuses by itself: no mask comes up, since
    // nothing is asked of the server.
    const uint64_t later = TimerManager::now() + 60'000;
    SignInAgainAfter([&](kez::player_t& player) { player.set_advertisement_time(later); });
    HallPanel::OpenVideo();
    EXPECT_FALSE(game().IsShown("MaskPanel"));
    const std::string waiting = ScriptText("HallPanel_028");
    // The text has a %s where the remaining time goes, which changes from run to run, so just the
    // words ahead of it are compared.
    EXPECT_THAT(Toast(), testing::StartsWith(waiting.substr(0, waiting.find("%s"))));
}

TEST_F(Hall, ClaimsLeaveWhatTheNextSignInShows) {
    const std::string month_button = InHall("vip_panel/main_panel/vip_m_btn");
    const std::string year_button = InHall("vip_panel/main_panel/vip_y_btn");
    LaunchToHall();
    const uint64_t next_week = TimerManager::now() + 7 * kDayMs;
    SignInAgainAfter([&](kez::player_t& player) {
        // A value of 1 means that the first recharge can be claimed, and the claim turns it into
        // 2. The month card runs for a week, while the year card is not running yet.
        player.set_first_recharge(1);
        player.set_yue_time(next_week);
    });

    HallPanel::OpenVideo();
    CollectRewards();
    HallPanel::Instance->RoleToHall(3);
    game().Click(InHall("first_panel/main_panel/first_recharge_btn"));
    CollectRewards();
    game().Click(InHall(hall_button::kVip));
    game().Click(year_button);
    EXPECT_FALSE(game().IsShown("MaskPanel")) << "that card does not run";
    game().Click(month_button);
    CollectRewards();
    game().Click(InHall(hall_button::kVip));
    game().Click(month_button);
    EXPECT_EQ(Toast(), ScriptText("HallPanel_011"));
    std::string claimed = Possessions();
    // Of the claims, 2 is the first recharge as taken, 1 the month card as taken, and 0 the year
    // card, not claimed. The roles are the starting one, 2006 from the first recharge and 3005
    // from the month card.
    EXPECT_EQ(
        claimed,
        "gold 1000 jewels 50 snow 100 fragments 10 videos 1 claims 2 1 0 frames 2 roles 1001 2006 3005");

    SignInAgainAfter([&](kez::player_t& player) { player.set_nian_time(next_week); });
    EXPECT_EQ(Possessions(), claimed);
    game().Click(InHall(hall_button::kVip));
    game().Click(month_button);
    EXPECT_EQ(Toast(), ScriptText("HallPanel_010"));
    game().Click(year_button);
    CollectRewards();

    // The role is owned by now, so the hall stays, with the card shown as claimed.
    SignInAgainAfter([&](kez::player_t& player) {
        // This runs on the server's record, and shows that the year card's 50 jewels are booked
        // there: 50 before, 100 now. Setting the claim back to 0 then allows a second claim for a
        // role already owned.
        EXPECT_EQ(player.jewel(), 100);
        player.set_nian_reward(0);
    });
    game().Click(InHall(hall_button::kVip));
    game().Click(year_button);
    CollectRewards();
    EXPECT_EQ(game().Text(year_button + "/Label"), ScriptText("HallPanel_007"));
    EXPECT_THAT(ModelsInScene(), ElementsAre("role_1001", "role_3005", "role_3006"));
    claimed = Possessions();
    LaunchToHall();
    EXPECT_EQ(Possessions(), claimed);
}

TEST_F(Hall, ACardsRewardThatComesAfterItsTimeOutIsBookedForThatCardInANewHall) {
    LaunchToHall();
    SignInAgainAfter([](kez::player_t& player) {
        // Both the first recharge and the month card are open, so a late reply could be booked for
        // the wrong one. The two checks at the end tell them apart.
        player.set_first_recharge(1);
        player.set_yue_time(TimerManager::now() + kDayMs);
    });
    game().Click(InHall(hall_button::kVip));
    // Held before the click, so the request goes out and its answer stays behind until the client
    // has given up.
    game().application().server().HoldReplies(true);
    game().Click(InHall("vip_panel/main_panel/vip_m_btn"));
    game().StepSeconds(GameTcp::kDefaultWaitSeconds + 1);
    game().Click(kDialogButton);
    // Closed and opened again, the hall that gets the reply is not the one that asked, so what the
    // claim was for cannot live in the old panel.
    GUIRoot::HideGUI("HallPanel", true);
    GUIRoot::ShowGUI("HallPanel", {});
    game().Step();

    game().application().server().HoldReplies(false);
    game().WaitUntil(
        "the reward", [&] { return game().IsShown("RoleGetPanel"); }, 5);
    EXPECT_EQ(self::player->yue_reward(), 1);
    EXPECT_EQ(self::player->first_recharge(), 1) << "that reward is still to be claimed";
}

TEST_F(Hall, ItReconnectsWhenTheServerComesBack) {
    Launch();  // Sets the asset roots, from which a server reads its tables.
    Quit();
    // Started again on the same ports, which must stay free while it is down.
    std::optional<localserver::Server> server(localserver::Settings{.data_dir = data_.path() + "/own_server",
                                                                    .http_port = FreePort(),
                                                                    .game_port = FreePort(),
                                                                    .battle_port = FreePort(),
                                                                    .tutorial = false});
    options_.server_url = server->url();
    LaunchToHall();

    // Copied before the reset, which destroys the server. They carry the ports and the data
    // folder, so the second server answers at the address that the client already uses.
    const localserver::Settings settings = server->settings();
    server.reset();
    game().Wait("SelectPanel");
    // The first try is made while the server is still down, so the mask goes and the dialog has to
    // come back.
    game().Click(kDialogButton);
    game().WaitGone("MaskPanel");
    game().Wait("SelectPanel");

    server.emplace(settings);
    game().Click(kDialogButton);
    game().WaitGone("MaskPanel");
    EXPECT_FALSE(game().IsShown("SelectPanel"));
    game().Wait("HallPanel");
    game().WaitGone("LoadPanel");
    HallPanel::OpenVideo();
    CollectRewards();
    EXPECT_EQ(self::player->jewel(), 20);

    // A hall that opens on a dead link offers the same.
    GameTcp::Disconnect();
    GUIRoot::HideGUI("HallPanel", true);
    GUIRoot::ShowGUI("HallPanel", {});
    EXPECT_EQ(game().Text("SelectPanel/des"), ScriptText("HallPanel_018"));
    game().Click(kDialogButton);
    game().WaitGone("MaskPanel");
    EXPECT_TRUE(GameTcp::Isconnect());
    // The client stops first, as the server is a local and is destroyed when the test body ends.
    Quit();
}

TEST_F(Hall, ItSaysSoWhenTheBattleToRejoinHasEnded) {
    LaunchToHall().Click(InHall(hall_button::kSettings));
    AnnounceBattle();
    game().Step();
    // The announcement closes the settings and puts its question in their place; the code is kept
    // for the answer.
    EXPECT_FALSE(game().IsShown("SetPanel"));
    EXPECT_EQ(game().Text("SelectPanel/des"), ScriptText("HallPanel_021"));
    EXPECT_EQ(self::battle_code, "running");

    // An empty message stands for no battle. It arrives while the question is still up, so the
    // click that accepts meets a battle that has ended and gets the second text.
    ServerHooks::offer_rejoin(std::nullopt);
    game().Click(kDialogButton);
    game().Step(2);
    EXPECT_EQ(game().Text("SelectPanel/des"), ScriptText("HallPanel_020"));
    game().Click(kDialogButton);
    game().StepSeconds(0.5f);
    EXPECT_FALSE(game().IsShown("SelectPanel"));
}

TEST_F(Hall, TheModeCardsCountTheDayAndStartASingleBattle) {
    LaunchToHall();
    // Three battles count each day, and the card shows what is left: one played gives 2/3. Five
    // played would be -2, which is held at 0.
    for (const auto& [played, shown] : {std::pair{0, "3/3"}, {1, "2/3"}, {5, "0/3"}}) {
        self::player->set_daily_zd_num(played);
        game().Click(InHall(hall_button::kPlay));
        EXPECT_EQ(game().Text(InHall("mode_panel/main_panel/Anchor/pro/num")), shown);
        game().Click(InHall("mode_panel/main_panel/Anchor_top_left/mode_close_btn"));
        game().WaitGone(InHall("mode_panel"));
    }
    game().Click(InHall(hall_button::kPlay));
    EXPECT_EQ(game().Find(InHall("mode_panel/main_panel/mode_view"))->child_count(), 3);
    EXPECT_FALSE(game().IsShown(InHall("mode_panel/main_panel/mode_view/0"))) << "the offline card";
    game().Click(kSingleBattleCard);
    game().WaitGone("HallPanel");
    EXPECT_EQ(State::cur_state, GameState::ss_battle);
    game().Step();
    EXPECT_FALSE(game().IsShown("TopPanel"));
    EXPECT_THAT(ModelsInScene(), testing::IsEmpty());
}

TEST_F(Hall, ADoubleClickActsOnceAndLeavesTheHallUsable) {
    const auto click_twice = [&](const std::string& path) {
        // Half a second lets panels on the move come to rest before the pixel is worked out. It is
        // found once and pressed twice before the step, so the second click lands on whatever the
        // first has brought there.
        game().StepSeconds(0.5f);
        const Vec2 pixel = game().PixelOf(path);
        PressPixel(pixel);
        PressPixel(pixel);
        game().Step();
        game().WaitGone("MaskPanel");
    };
    LaunchToHall();
    click_twice(InHall(hall_button::kVip));
    // The hall's role and the two roles of the cards; a second opening would add to them. Closing
    // leaves the hall's role alone.
    EXPECT_EQ(ModelsInScene().size(), 3u);
    click_twice(InHall("vip_panel/main_panel/Anchor/vip_close_btn"));
    EXPECT_EQ(ModelsInScene().size(), 1u);

    click_twice(InHall(hall_button::kAchievements));
    click_twice("BackPanel/Anchor_top_left/top_left_panel/back_btn");

    click_twice(InHall(hall_button::kSettings));
    click_twice(InSettingsMenu("code_btn"));
    game().Type("SetPanel/code_panel/code_input", "SNOWDAY");
    click_twice("SetPanel/code_panel/get_btn");
    EXPECT_EQ(Toast(), ScriptText("SetPanel_004"));
    game().Click("GainPanel/bg");
    click_twice("SetPanel/code_panel/close_btn");
    // The second click may fall through to what lies beneath the close button, so the panel can be
    // gone already; either outcome is accepted.
    if (game().IsShown("SetPanel")) click_twice(InSettingsMenu("main_close_btn"));

    click_twice(InHall(hall_button::kPlay));
    click_twice(kSingleBattleCard);
    game().WaitGone("HallPanel");
    EXPECT_EQ(State::cur_state, GameState::ss_battle);
}

TEST_F(Hall, TheChestDotFollowsTheSlotsAndTheClock) {
    LaunchToHall();
    struct Case {
        const char* what;
        int chest;
        // Empty when no chest is being unlocked, and 0 when the wait is just over.
        std::optional<int> ms_to_unlock;
        int wins;
        bool battle_chest_opened;
        bool dot;
    };
    for (const Case& test : {Case{"nothing", 0, {}, 2, false, false},
                             {"a chest to unlock", 1, {}, 0, false, true},
                             {"unlocking", 1, 60'000, 0, false, false},
                             {"unlocked", 1, 0, 0, false, true},
                             {"a full battle chest", 1, 60'000, 3, false, true},
                             {"an opened one", 0, {}, 3, true, false}}) {
        kez::player_t& player = *self::player;
        player.clear_box_ids();
        // The chest goes into the middle of three slots, and slots are counted from 1, with 0 for
        // none, hence the 2 below. For "unlocking" that gives the slots 0, 1, 0, open slot 2 and a
        // time one minute ahead, so no dot.
        for (const int id : {0, test.chest, 0}) player.add_box_ids(id);
        player.set_box_open_slot(test.ms_to_unlock ? 2 : 0);
        player.set_box_open_time(TimerManager::now() + test.ms_to_unlock.value_or(0));
        player.set_box_zd_num(test.wins);
        player.set_box_zd_opened(test.battle_chest_opened);
        // The record is changed without telling the panel, which needs a moment to look at it
        // again.
        game().StepSeconds(0.2f);
        EXPECT_EQ(game().IsShown(InHall(hall_button::kChests) + "/tip"), test.dot) << test.what;
    }
}

TEST_F(Hall, TheChatPreviewKeepsTenLinesAndFollowsOnlyFromItsBottom) {
    LaunchToHall();
    ScrollView& view = game().Find(InHall("Anchor_bottom_left/chat_panel/chat_view"))->Get<ScrollView>();
    const auto say = [](int number) {
        protocol::game::smsg_chat chat;
        chat.set_player_name("Wren");
        chat.set_text(std::to_string(number));
        HallPanel::Instance->SMSG_CHAT(chat);
    };
    const auto in_view = [&](int line) {
        return view.panel().window().Contains(Vec2(view.object().child(line).local_position()));
    };
    EXPECT_EQ(view.panel().size().y, 140) << "the strip that the lines scroll through";
    // The eleventh line pushes out the first, so number 2 is now on top, and the view stays at the
    // bottom, where the tenth child is.
    for (int number = 1; number <= 11; ++number) say(number);
    ASSERT_EQ(view.object().child_count(), 10);
    EXPECT_EQ(view.object().child(0).Get<Label>("text").text(), "2");
    EXPECT_TRUE(in_view(9));

    view.MoveBy({0, -100});
    const Vec2 offset = view.panel().clip_offset();
    say(12);
    EXPECT_EQ(view.panel().clip_offset(), offset);
    for (int number = 13; number <= 30; ++number) say(number);
    EXPECT_TRUE(in_view(0)) << "the view is pushed along as its lines are dropped";

    protocol::game::smsg_sys_info info;
    info.set_text("A system line that is a good deal wider than the preview.");
    HallPanel::Instance->SMSG_SYS_INFO(info);
    say(31);
    const Object& system = view.object().child(8);
    EXPECT_LT(system.Get<Label>("name").width(), view.panel().size().x);
    EXPECT_GT(system.local_position().y - view.object().child(9).local_position().y,
              system.Get<Label>("name").height());
}

TEST_F(Hall, TheChatPreviewsPartsStandInARowAndClearOfTheNextLines) {
    LaunchToHall();
    const Object& view = *game().Find(InHall("Anchor_bottom_left/chat_panel/chat_view"));
    const auto say = [](int type, const std::string& text) { SayInHall("Wren", type, text); };
    say(0, "Snow!");
    say(1, "A broadcast that runs on for long enough to take a second row of the strip.");
    protocol::game::smsg_sys_info info;
    info.set_text("A system line that is a good deal wider than the preview, and so wraps.");
    HallPanel::Instance->SMSG_SYS_INFO(info);
    say(0, "Snow!");
    ASSERT_EQ(view.child_count(), 4);

    const auto y = [](const Object& line, const char* part) { return line.Child(part).local_position().y; };
    // Index in the view, then the x of the region and of the name. The broadcast's marker shifts
    // them, from 30 to 61 and from 71 to 101.
    for (const auto& [index, region, name] : {std::tuple{0, 30, 71}, {1, 61, 101}}) {
        const Object& line = view.child(index);
        EXPECT_EQ(line.Child("region").local_position(), Vec3(region, -1, 0)) << index;
        EXPECT_EQ(line.Child("name").local_position(), Vec3(name, -1, 0)) << index;
        EXPECT_EQ(line.Child("text").local_position(),
                  Vec3(name + line.Get<Label>("name").width() + 10, 7, 0))
            << index;
    }
    // A system line's first row stands where its name does; the rows that its wrapping adds hang below.
    const Object& system = view.child(2);
    const float row = static_cast<float>(view.child(0).Get<Label>("name").height());
    const auto& name = system.Get<Label>("name");
    ASSERT_GT(name.height(), row);
    EXPECT_EQ(system.Child("name").local_position().x, 30);
    // A name's y is at its middle, so half the height added gives the top edge. With rows of 20, a
    // name of two rows is 40 high and must stand at -10, since -10 + 20 is the 10 that one row
    // centred on 0 has.
    EXPECT_EQ(y(system, "name") + static_cast<float>(name.height()) / 2, row / 2);
    EXPECT_EQ(y(system, "text"), 7);

    const auto parts = [](const Object& line) {
        std::vector<engine::ui::Rect> areas;
        for (const char* part : {"title", "tip", "region", "name", "text"}) {
            const Object& shown = line.Child(part);
            if (shown.active_in_hierarchy()) areas.push_back(Area(shown));
        }
        return areas;
    };
    for (int above = 0; above + 1 < view.child_count(); ++above) {
        for (const engine::ui::Rect& upper : parts(view.child(above)))
            for (const engine::ui::Rect& lower : parts(view.child(above + 1)))
                EXPECT_TRUE(upper.Intersection(lower).empty()) << "line " << above << " and the next";
    }
}

// The newest line, which the strip follows, stands whole above the strip's soft bottom edge once the player
// is back in the hall: a line's text stops short of the foot of the height booked for it, so a window that
// ends at that foot cuts the text's last row.
TEST_F(Hall, TheChatPreviewShowsTheLineJustSentWhole) {
    const std::string input = "ChatPanel/main_panel/Anchor_bottom_left/input_panel/";
    const std::string view_path = InHall("Anchor_bottom_left/chat_panel/chat_view");
    // A text and how often it is sent. Each pair has a launch of its own, so the count of lines in
    // the view starts at none.
    for (const auto& [text, count] : {std::pair{"Snow!", 3}, {"Hello from the pond!", 2}}) {
        LaunchToHall().WaitGone("MessagePanel");
        game().Click(InHall(hall_button::kChat));
        for (int sent = 1; sent <= count; ++sent) {
            game().Type(input + "chat_input", text);
            game().Click(input + "send_btn");
            game().WaitUntil("the echo", [&] { return game().Find(view_path)->child_count() == sent; });
        }
        game().Click("ChatPanel/main_panel/Anchor_left/msg_panel/close_btn");
        game().WaitGone("ChatPanel");

        const ScrollView& view = game().Find(view_path)->Get<ScrollView>();
        const Object& newest = *view.object().children().back();
        const Label& words = newest.Get<Label>("text");
        // The text's label hangs from its top edge, so its height is taken off to reach the foot.
        // The window's lower edge is raised by the softness, where the strip fades.
        const float foot = newest.local_position().y + words.object().local_position().y -
                           static_cast<float>(words.height());
        EXPECT_GE(foot, view.panel().window().min.y + view.panel().softness().y) << count << " of " << text;
    }
}

// The name above the level keeps to one line of letters as large as the rest of the bar, and a name too wide
// for it ends in an ellipsis, as in every other list of names; two lines of small letters ran into the level.
TEST_F(Hall, TheWidestNameInTheTopBarStaysOnOneLineAtFullSize) {
    LaunchToHall();
    for (const char* widest : {"WWWWWWWWWWWWWWWW", "雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪"}) {
        SignInAgainAfter([&](kez::player_t& player) { player.set_name(widest); });
        const auto& label =
            game().Find("TopPanel/Anchor_top_left/account_info/user_name")->Get<engine::ui::Label>();
        // The label keeps the whole name, and the cut shows in what is printed, so the size checks
        // use the printed values. An unchanged font size means that the name was not shrunk to
        // fit.
        ASSERT_EQ(label.text(), widest);
        EXPECT_EQ(label.printed_font_size(), label.font_size()) << widest;
        EXPECT_LE(label.printed_size().y, label.font_size() * engine::ui::kLineHeight) << widest;
        EXPECT_LE(label.printed_size().x, label.size().x) << widest;
    }
}

// The name and the text of a line keep within the strip across, however wide the name that a player took
// and however long the sentence after it, or the blanks that it ends in.
TEST_F(Hall, TheChatPreviewKeepsALineOfTheWidestNameWithinItsStrip) {
    LaunchToHall();
    const std::string preview = InHall("Anchor_bottom_left/chat_panel/");
    const engine::ui::Rect strip = Area(preview + "chat_back");
    const std::string texts[] = {"Snow!", "Snowball fight by the pond at noon",
                                 "Snow!" + std::string(40, ' ')};
    for (const int type : {0, 1}) {
        for (const char* name : {"WWWWWWWWWWWWWWWW", "雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪"}) {
            for (const std::string& text : texts) {
                SayInHall(name, type, text);
                const Object& line = *game().Find(preview + "chat_view")->children().back();
                const std::string what = fmt::format("{} after {}, type {}", text, name, type);
                for (const char* part : {"name", "text"}) {
                    const engine::ui::Rect area = Area(line.Child(part));
                    EXPECT_GE(area.min.x, strip.min.x) << part << " of " << what;
                    EXPECT_LE(area.max.x, strip.max.x) << part << " of " << what;
                }
            }
        }
    }
}

// A line's text wraps at the row's width less its name's: 352 units less, and 320 after a broadcast's marker.
// The second name takes more than half of either row, and still leaves the text more than its narrowest.
TEST_F(Hall, TheChatPreviewWrapsALinesTextAtTheRowLessItsName) {
    LaunchToHall();
    const Object& view = *game().Find(InHall("Anchor_bottom_left/chat_panel/chat_view"));
    // 101 words of one letter, far more than a row holds. Short words make the rows fill up
    // closely, so the label's width shows the wrap to within one word.
    std::string words = "a";
    for (int i = 0; i < 100; ++i) words += " a";
    // A name of 40 units would leave 312 after a plain line and 280 after a broadcast's marker.
    // The colon printed after the name counts as part of it.
    for (const auto& [type, row] : {std::pair{0, 352.0f}, {1, 320.0f}}) {
        for (const char* name : {"Wren", "WWWWWWWWW"}) {
            SayInHall(name, type, words);
            const Object& line = *view.children().back();
            const Label& text = line.Get<Label>("text");
            // The name's width as it reads whole, which the preview counts in whole units.
            const float wrap = row - line.Get<Label>("name").MeasureWidth(std::string(name) + ":");
            const std::string what = fmt::format("after {}, type {}", name, type);
            // Each row takes as many words as fit, so it falls short of the wrap by less than one word.
            EXPECT_LE(static_cast<float>(text.width()), wrap) << what;
            EXPECT_GT(static_cast<float>(text.width()), wrap - 1 - text.MeasureWidth(" a")) << what;
        }
    }
}

// A server may send any number of lines within one frame: the preview makes no more line objects for them
// than it keeps, one more of each kind, and a line it takes again shows just what a new one shows, where
// the same lines one frame apart leave it.
TEST_F(Hall, ABurstOfLinesInOneFrameMakesNoMoreLinesThanThePreviewKeeps) {
    LaunchToHall();
    const Object& view = *game().Find(InHall("Anchor_bottom_left/chat_panel/chat_view"));
    const auto send = [](int i) {
        if (i % 5 == 4) {
            protocol::game::smsg_sys_info info;
            info.set_text(i % 2 ? "A system line that is a good deal wider than the preview, and so wraps."
                                : "News");
            return HallPanel::Instance->SMSG_SYS_INFO(info);
        }
        // Each line's looks differ from those of the line it takes the place of, a cut name among them.
        protocol::game::smsg_chat chat;
        chat.set_player_name(
            std::array{"Wren", "WWWWWWWWWWWWWWWW", "Ash", "雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪雪"}[i % 4]);
        chat.set_type(i % 3 == 0 ? 1 : 0);
        chat.set_name_color(std::array{0, 1, 4, 3}[i % 4]);
        chat.set_region_id(i % 2);
        chat.set_text(i % 2 ? "Snowball fight by the pond at noon, bring mittens" : "Snow!");
        HallPanel::Instance->SMSG_CHAT(chat);
    };
    const auto shown = [&] {
        std::vector<std::string> looks;
        for (const Ref<Object>& line : view.children()) {
            // The line's own y plus that of the view, so a different scroll or stacking shows up
            // as well as different looks.
            std::string look = fmt::format("{:.2f}", view.local_position().y + line->local_position().y);
            for (const char* part : {"title", "tip", "region", "name", "text"}) {
                const Object& at = line->Child(part);
                const engine::ui::Rect area = Area(at);
                look += fmt::format(" {}:{}:{},{},{},{}", part, at.active(), area.min.x, area.min.y,
                                    area.max.x, area.max.y);
                if (const Ref<engine::ui::Label> label = at.GetComponent<engine::ui::Label>())
                    look += fmt::format(":{}:{}:{}", label->text(), label->gradient.enabled,
                                        label->gradient.bottom.r);
            }
            looks.push_back(look);
        }
        return looks;
    };

    std::set<const Object*> made;
    // No frame is stepped in the loop. The newest child is noted after each send, so the set ends
    // up with the objects that were used.
    for (int i = 0; i < 300; ++i) {
        send(i);
        made.insert(view.children().back().get());
    }
    // Two kinds, chat and system, with the ten lines kept and one more of each: 22 objects at most
    // for 300 lines.
    EXPECT_LE(made.size(), 2 * 11u);
    const std::vector<std::string> burst = shown();
    ASSERT_EQ(burst.size(), 10u);
    game().Step();
    for (int i = 290; i < 300; ++i) {
        send(i);
        game().Step();
    }
    EXPECT_THAT(shown(), testing::ElementsAreArray(burst));
}

TEST_F(Hall, TheOffersRewardsStandInARowInsideTheirCardAndWell) {
    // Clear of the frame around the card or the well.
    constexpr float kFrame = 8;
    const auto inside = [](const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
        return inner.min.x >= outer.min.x + kFrame && inner.max.x <= outer.max.x - kFrame &&
               inner.min.y >= outer.min.y + kFrame && inner.max.y <= outer.max.y - kFrame;
    };
    LaunchToHall();
    game().Click(InHall(hall_button::kVip));
    for (const char* card : {"vip_m", "vip_y"}) {
        const std::string root = InHall(std::string("vip_panel/main_panel/") + card);
        const Ref<Object> rewards = game().Find(root + "/reward_root");
        ASSERT_EQ(rewards->child_count(), 4) << card;
        for (int i = 0; i < 4; ++i) {
            const Object& icon = rewards->child(i);
            EXPECT_EQ(icon.local_position().x, -95 + 95.0f * static_cast<float>(i)) << card;
            EXPECT_TRUE(inside(Area(icon), Area(root))) << card << " " << i;
        }
    }
    game().Click(InHall("vip_panel/main_panel/Anchor/vip_close_btn"));

    self::player->set_first_recharge(1);
    HallPanel::Instance->RoleToHall(3);
    const std::string main = InHall("first_panel/main_panel/");
    const Ref<Object> rewards = game().Find(main + "reward_root");
    ASSERT_EQ(rewards->child_count(), 3) << "less the role";
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(rewards->child(j).local_position().x, 100.0f * static_cast<float>(j));
        EXPECT_TRUE(inside(Area(rewards->child(j)), Area(main + "well"))) << j;
    }
}

TEST_F(Hall, TheOffersRolesStandClearOfTheirRewardsAsTheyMove) {
    LaunchToHall();
    engine::Camera& roles = engine::World::Current().FindByName("Camera_UIRole")->Get<engine::Camera>();
    // The icons as drawn with the roles and without them, at moments through the roles' moves. A role leaves
    // at most a faint tint where it stands near.
    constexpr int kTint = 8;
    // Counts the pixels whose three colour differences add up to more than kTint: 3 + 3 + 2 is let
    // through, one more is not.
    const auto covered = [](const std::vector<engine::Pixel>& one, const std::vector<engine::Pixel>& other) {
        int count = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            const int change = std::abs(one[i].r - other[i].r) + std::abs(one[i].g - other[i].g) +
                               std::abs(one[i].b - other[i].b);
            count += change > kTint;
        }
        return count;
    };
    const auto expect_clear = [&](const std::string& rewards) {
        const Object& icons = *game().Find(rewards);
        ASSERT_GT(icons.child_count(), 0) << rewards;
        for (int moment = 0; moment < 8; ++moment) {
            for (int i = 0; i < icons.child_count(); ++i) {
                const engine::ui::Rect icon = Area(icons.child(i));
                // Both drawings are made at the same moment with no step between, so the roles are
                // all that differs. The camera goes back on before the next icon.
                const std::vector<engine::Pixel> with_roles = Drawn(icon);
                roles.SetEnabled(false);
                EXPECT_EQ(covered(Drawn(icon), with_roles), 0) << rewards << " " << i << " at " << moment;
                roles.SetEnabled(true);
            }
            // Eight looks 0.4 seconds apart follow the roles over nearly three seconds.
            game().StepSeconds(0.4f);
        }
    };
    game().Click(InHall(hall_button::kVip));
    for (const char* card : {"vip_m", "vip_y"})
        expect_clear(InHall(std::string("vip_panel/main_panel/") + card + "/reward_root"));
    game().Click(InHall("vip_panel/main_panel/Anchor/vip_close_btn"));

    self::player->set_first_recharge(1);
    // Kept because the offer moves the camera up for its role, and closing it must put it back
    // exactly.
    const Vec3 camera = roles.object().local_position();
    HallPanel::Instance->RoleToHall(3);
    EXPECT_EQ(Model("role_2006").local_position(), Vec3(-33.7f, 0, 0));
    EXPECT_GT(roles.object().local_position().y, camera.y) << "the role stands higher, and is looked at so";
    expect_clear(InHall("first_panel/main_panel/reward_root"));
    game().Click(InHall("first_panel/main_panel/first_close_btn"));
    EXPECT_EQ(roles.object().local_position(), camera) << "as the cards' roles have it";
}

TEST_F(Hall, TheBattleItemsOpenOnTheFirstEachTime) {
    LaunchToHall().Click(InHall(hall_button::kBattleItems));
    const std::string main = InHall("item_panel/main_panel/");
    const Object& icons = *game().Find(main + "item_view/content");
    const int count = icons.child_count();
    const std::string first_name = game().Text(main + "name");
    // An entry's child is named after its item's id, which is turned back into a number to look up
    // the name.
    const std::string third = icons.child(2).child(0).name();
    icons.child(2).SetName("third");
    game().Click(main + "item_view/content/third/" + third);
    EXPECT_EQ(game().Text(main + "name"), "[bd985b]" + Config::get_t_item(std::stoi(third))->name);
    EXPECT_FALSE(icons.child(0).Child("select_icon").active());

    // Opened a second time, the panel must hold as many entries as before and drop the choice of
    // the third.
    game().Click(main + "close_btn");
    game().Click(InHall(hall_button::kBattleItems));
    EXPECT_EQ(icons.child_count(), count);
    EXPECT_EQ(game().Text(main + "name"), first_name);
    EXPECT_FALSE(icons.child(2).Child("select_icon").active());
}

}  // namespace
}  // namespace test
