/*
 * Pushes server messages into a game launched to its hall, then compares what the player is shown
 * with what the notice panel and the device's settings keep. Messages arrive through the push
 * helpers, and the ticker, the strip of invitations and the chat lists are read back through paths
 * in the object tree. Time passes only when the driver steps or waits, so waiting periods and
 * countdowns are checked by stepping to either side of their ends. Tests that alter the launch
 * options, or need stored settings read anew, launch the game to the hall again.
 */
#include <gmock/gmock.h>

#include <limits>

#include "engine/io/device.h"
#include "engine/ui/button.h"
#include "engine/ui/probe.h"
#include "engine/ui/widget.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/state.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/social_pushes.h"

namespace test {
namespace {

using namespace game;
using namespace protocol::game;
using namespace std::string_literals;
using enum opclient_t;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string kStrip = "NoticePanel/Anchor_right";
// Ends in a slash so that a row's index can follow at once. Row 0 is the top one and holds the
// newest invitation.
const std::string kRows = kStrip + "/invert_view/grid/";
// A line is split over two labels: the item's own text holds the sender, here "Wren" for a horn
// and nothing for a notice, and its child "text" holds the words.
const std::string kTickerItem = "NoticePanel/Anchor_top/notice_view/notice_res";
const std::string kBox = "NoticePanel/verify_panel";

class Notices : public GameTest {
protected:
    void SetUp() override { LaunchToHall(); }

    /// The inviters, top first, whose names are "<" and a digit.
    std::string Inviters() {
        // Rows are read until the first that is not shown, so the result is empty when row 0 is
        // hidden. One character is taken after each "<", which limits inviters to the numbers 1 to
        // 9.
        std::string digits;
        for (int row = 0; game().IsShown(kRows + std::to_string(row)); ++row) {
            const std::string text = game().Text(kRows + std::to_string(row) + "/name");
            digits += text.at(text.find('<') + 1);
        }
        return digits;
    }
    // The number serves both as the inviter's id and, behind "<", as the name that Inviters()
    // reads back from the row.
    static void Invite(int inviter) { PushInvitation(inviter, fmt::format("<{}", inviter)); }
};

// The loading screen is put up before anything is pushed, so that the ticker has a notice and a
// horn waiting and still must show neither.
TEST_F(Notices, TheTickerRollsNoticesAndHornsInTurnAndWaitsForTheLoadingScreen) {
    GUIRoot::ShowGUI("LoadPanel");
    Push<smsg_gonggao>(SMSG_GONGGAO, "text: 'Storm'");
    PushChat(SMSG_CHAT, 7, 0, "plain");
    PushChat(SMSG_CHAT, 7, 5, "of no known kind");
    PushChat(SMSG_CHAT, 7, 1, "horn");
    Push<smsg_sys_info>(SMSG_SYS_INFO, "text: 'system'");
    // Five messages went in and three are expected here.
    EXPECT_EQ(NoticePanel::Instance->GetMsgType().size(), 3u);
    EXPECT_EQ(NoticePanel::Instance->GetMsgType(chat_msg::kSystem).at(0).data.text(), "system");
    // As long as the wait below allows the ticker once the screen is gone, so its absence now is
    // due to the loading screen and not to a late start.
    game().StepSeconds(2);
    EXPECT_FALSE(game().IsShown(kTickerItem));

    GUIRoot::HideGUI("LoadPanel", true);
    game().Wait(kTickerItem, 2);
    // Nine seconds in, the first line is still rolling and has passed x = 0 on its way left. Three
    // seconds later the next has taken its place, so a short line holds the ticker for between 9
    // and 12 seconds.
    game().StepSeconds(9);
    EXPECT_EQ(game().Text(kTickerItem) + game().Text(kTickerItem + "/text"), "Storm");
    EXPECT_LT(game().Find(kTickerItem)->local_position().x, 0);
    game().StepSeconds(3);
    EXPECT_EQ(game().Text(kTickerItem) + game().Text(kTickerItem + "/text"), "Wren[c2e5ed].horn[-]");
    // With both lines rolled nothing is waiting, and the background must go too.
    game().WaitGone("NoticePanel/Anchor_top/notice_bg", 12);
}

// System lines are pushed among the world lines so that a limit shared by both kinds would show.
// Of w0 to w299 the last 200 remain, from w100 on, while the 150 system lines stay below the limit
// and are all kept. The last push of all is w299, since 299 is odd and no system line follows it.
TEST_F(Notices, TheLatestTwoHundredChatLinesOfEachKindAreKept) {
    for (int i = 0; i < 300; ++i) {
        PushChat(SMSG_CHAT, 7, 0, fmt::format("w{}", i));
        if (i % 2 == 0) Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: 's{}'", i));
    }
    const std::vector<chat_msg> world = NoticePanel::Instance->GetMsgType(chat_msg::kWorld);
    ASSERT_EQ(world.size(), 200u);
    EXPECT_EQ(std::pair(world.front().data.text(), world.back().data.text()), std::pair("w100"s, "w299"s));
    EXPECT_EQ(NoticePanel::Instance->GetMsgType(chat_msg::kSystem).size(), 150u);
    EXPECT_EQ(NoticePanel::Instance->GetMsg().back().data.text(), "w299");
}

TEST_F(Notices, AChatLineLongerThanAnyPlayerCanSendIsCutToWholeCharactersButANoticeIsNot) {
    // 30 ideographs of three bytes each and 60 letters: 90 units, as many as a line may hold.
    std::string longest;
    for (int i = 0; i < 30; ++i) longest += "\u96ea";
    longest += std::string(60, 'w');
    // The limit counts characters and not bytes: 30 ideographs and 60 letters take 150 bytes but
    // only 90 units, so exactly the tail of x must go.
    PushChat(SMSG_CHAT, 7, 0, longest + std::string(100000, 'x'));
    // The extra ideograph in front makes 91 units, so the last letter falls off and the private
    // line ends one "w" short.
    PushChat(SMSG_SOCIAL_CHAT, 7, 0, "\u96ea" + longest);
    EXPECT_EQ(NoticePanel::Instance->GetMsg().back().data.text(), longest);
    // Null when no lines are kept for the friend, hence the assertion before it is read.
    const auto* lines = NoticePanel::Instance->GetSocialMsg(7);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->back().text(), "\u96ea" + longest.substr(0, longest.size() - 1));

    smsg_gonggao notice;
    // At 190 units this is far beyond a player's limit, yet it must reach the ticker whole.
    notice.set_text(longest + std::string(100, 'x'));
    Push(SMSG_GONGGAO, notice);
    game().Wait(kTickerItem, 2);
    EXPECT_EQ(game().Text(kTickerItem + "/text"), notice.text()) << "no player wrote it";
}

TEST_F(Notices, TheTickerKeepsTheLatestThirtyWaitingOfEachKindInTheirOrder) {
    GUIRoot::ShowGUI("LoadPanel");
    // The horn is the oldest line waiting. If notices and horns shared one limit of thirty, the
    // hundred notices after it would push it out.
    PushChat(SMSG_CHAT, 7, 1, "horn");
    for (int i = 0; i < 100; ++i) Push<smsg_gonggao>(SMSG_GONGGAO, fmt::format("text: 'n{}'", i));
    GUIRoot::HideGUI("LoadPanel", true);
    game().Wait(kTickerItem, 2);
    EXPECT_EQ(game().Text(kTickerItem + "/text"), "[c2e5ed].horn[-]") << "notices never push out a horn";
    // Twelve seconds see the horn off. Of n0 to n99 the last thirty are n70 to n99, so the next
    // line is n70, the oldest of those kept.
    game().StepSeconds(12);
    EXPECT_EQ(game().Text(kTickerItem + "/text"), "n70");
}

TEST_F(Notices, TheFiveNewestInvitersWaitThirtySecondsEach) {
    // The sixth invitation pushes out the oldest, from 1, and the newest stands on top.
    for (int inviter = 1; inviter <= 6; ++inviter) Invite(inviter);
    EXPECT_EQ(Inviters(), "65432");
    // Row 1 holds inviter 5, which leaves 6, 4, 3 and 2.
    game().Click(kRows + "1/no_btn");
    game().StepSeconds(20);
    // Inviter 3 is still listed. Inviting again must not add a second row, but moves the one there
    // is to the top and starts its thirty seconds anew.
    Invite(3);
    EXPECT_EQ(Inviters(), "3642");
    EXPECT_EQ(game().Text(kRows + "0/ok_btn/Label"), "Join(30s)");
    // The others are now 32 seconds old and gone, while 3 has used 12 of its renewed 30. The 18
    // seconds it has left fit into the wait of 20 below.
    game().StepSeconds(12);
    EXPECT_EQ(Inviters(), "3");
    game().WaitGone(kStrip, 20);

    Invite(1);
    game().Click(kStrip + "/close_btn");
    EXPECT_FALSE(game().IsShown(kStrip));
}

TEST_F(Notices, FiveInvitationsStandClearOfTheHallsButtonsAndChatAtEveryAspectAndScrollIntoView) {
    constexpr float kLeastGap = 8;
    for (const auto& [width, height] : {std::pair{1280, 720}, {960, 720}, {1600, 720}}) {
        // The size is taken from the options at launch, so each aspect needs a launch of its own,
        // which also starts it with no invitations from the one before.
        options_.width = width;
        options_.height = height;
        LaunchToHall();
        PushChat(SMSG_CHAT, 7, 0, "a line for the chat");
        for (int inviter = 1; inviter <= 5; ++inviter) Invite(inviter);
        EXPECT_EQ(game().Text(kStrip + "/heading/Label"),
                  Config::Format(Config::get_t_ui_string("invitations_count"), {5}));

        // What the strip shows of itself: rows past the view's window are not drawn.
        const engine::ui::Rect window = Area(kStrip + "/invert_view");
        std::vector<std::pair<std::string, engine::ui::Rect>> shown = {
            {"heading", Area(kStrip + "/heading")}, {"close", Area(kStrip + "/close_btn")}};
        // Each row is cut to the view's window. A row wholly outside leaves an empty rectangle,
        // which the comparison below skips.
        for (int row = 0; row < 5; ++row)
            shown.emplace_back("row " + std::to_string(row),
                               Area(kRows + std::to_string(row)).Intersection(window));
        std::vector<std::pair<std::string, engine::ui::Rect>> kept_clear = {
            {"chat", Area("HallPanel/Anchor_bottom_left/chat_panel/chat_back")}};
        for (const engine::Ref<engine::ui::Button>& button :
             game().Find("HallPanel")->GetComponentsInChildren<engine::ui::Button>()) {
            const Object& object = button->object();
            kept_clear.emplace_back(object.name(), Area(object));
            // A button's caption can reach beyond the button's own area, so it is kept clear as a
            // part of its own, but only while it is active.
            if (const Ref<Object> caption = object.Find("caption"); caption && caption->active())
                kept_clear.emplace_back(object.name() + " caption", Area(*caption));
        }
        // Guards the loops below: with few or no buttons found they would pass without having
        // compared much.
        ASSERT_GE(kept_clear.size(), 14u) << width;
        for (const auto& [part, drawn] : shown) {
            if (drawn.empty()) continue;
            for (const auto& [other, its_area] : kept_clear) {
                // Growing the other part by the gap on all sides turns "at least 8 apart" into a
                // plain test for overlap.
                const engine::ui::Rect margin{its_area.min - kLeastGap, its_area.max + kLeastGap};
                EXPECT_TRUE(drawn.Intersection(margin).empty()) << part << " over " << other << ", " << width;
            }
        }
        // The last row must start at least partly outside the window, or the drag below would
        // prove nothing.
        EXPECT_FALSE(Area(kRows + "4").Intersection(window) == Area(kRows + "4")) << width;

        game().Drag(kRows + "1", {0, 400});
        game().StepSeconds(1);
        EXPECT_EQ(Area(kRows + "4").Intersection(window), Area(kRows + "4")) << width;
        // Row 4 holds inviter 1, the oldest, and can be clicked only now that it has been scrolled
        // into view.
        game().Click(kRows + "4/no_btn");
        EXPECT_EQ(Inviters(), "5432") << width;
        EXPECT_EQ(Area(kRows + "1").Intersection(window), Area(kRows + "1"))
            << "the shorter list fills the view";
    }
}

TEST_F(Notices, AnInvitationThatComesDuringADialogWaitsBehindItAndAnswersOnceItCloses) {
    game().Click(InHall(hall_button::kSettings));
    game().Wait("SetPanel/main_panel");
    Invite(1);
    // Asked anew at each call. Being shown is not enough here: the row is shown behind the dialog
    // too, but no pixel of its button can be pressed until the dialog is gone.
    const auto join_reachable = [&] {
        return engine::ui::ReachablePixel(*game().Find(kRows + "0/ok_btn")).has_value();
    };
    EXPECT_TRUE(game().IsShown(kRows + "0"));
    EXPECT_FALSE(join_reachable()) << "the dialog keeps its words and its presses";
    game().Click(InSettingsMenu("main_close_btn"));
    game().WaitGone("SetPanel/main_panel");
    EXPECT_TRUE(join_reachable());
    EXPECT_EQ(Inviters(), "1");
}

TEST_F(Notices, InvitationsWaitUnseenWhileAScreenStandsInTheHallsPlaceAndCountOn) {
    Invite(1);
    game().Click(InHall(hall_button::kFriends));
    game().Wait("FriendPanel/friend_panel");
    EXPECT_FALSE(game().IsShown(kStrip)) << "the friends and their private chat are left clear";
    // Comes while the strip is hidden and must be kept for when it returns.
    Invite(2);
    EXPECT_FALSE(game().IsShown(kStrip));
    game().StepSeconds(5);
    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Wait("HallPanel");
    EXPECT_TRUE(game().IsShown(kStrip));
    EXPECT_EQ(Inviters(), "21");
    // The newer invitation is on top, so the first is in row 1. At least five of its thirty
    // seconds passed unseen, hence at most 25. From "Join(25s)" the part after the bracket is
    // read, and stoi stops at the "s".
    const std::string first = game().Text(kRows + "1/ok_btn/Label");
    EXPECT_LE(std::stoi(first.substr(first.find('(') + 1)), 25) << first;
    game().Click(kRows + "1/no_btn");
    EXPECT_EQ(Inviters(), "2");
}

TEST_F(Notices, JoiningATeamThatIsGoneKeepsTheInvitationsAndABattleDropsThem) {
    Invite(1);
    // The server turns the join down. The invitation must outlast that answer and may go only with
    // its time, a press or a battle.
    game().Click(kRows + "0/ok_btn");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("Server_no_team"));
    EXPECT_EQ(Inviters(), "1");

    State::ChangeState(GameState::ss_ofbattle);
    // Sent after the change to the battle, so it covers an invitation that arrives there as well
    // as the one already waiting.
    Invite(2);
    EXPECT_FALSE(game().IsShown(kStrip));
}

TEST_F(Notices, AFriendRequestNeedsAGreetingAndReachesItsReceiverCutToWholeCharacters) {
    // The token decides which account the launch signs in. The receiver goes first so that its
    // guid is known to the sender; the assertion below makes sure that they are two players.
    options_.token = "receiver";
    LaunchToHall();
    const uint64_t receiver_guid = self::player->guid();
    options_.token = "sender";
    LaunchToHall();
    ASSERT_NE(self::player->guid(), receiver_guid);

    // With fifty friends the list is full: a dialog comes up in place of the greeting box. Taking
    // one away below leaves 49 and lets the box open.
    self::friend_guids.assign(50, 1);
    NoticePanel::Instance->InitAddPanel(receiver_guid);
    EXPECT_FALSE(game().IsShown(kBox));
    game().Click("SelectPanel/single_panel/single");

    self::friend_guids.pop_back();
    // The receiver starts out blocked, so the empty list checked further down shows that a request
    // sent to a blocked player unblocks them.
    self::black_guids = {receiver_guid};
    NoticePanel::Instance->InitAddPanel(receiver_guid);
    // An empty greeting is refused with a message, and the box stays open for the next try.
    game().Type(kBox + "/verify_input", "");
    game().Click(kBox + "/ok");
    EXPECT_EQ(Toast(), ScriptText("NoticePanel_004"));
    // One ideograph and 43 letters make 44 units. The emoji takes two more, so a limit that falls
    // between its halves has to drop it whole, and the greeting arrives without it.
    const std::string greeting = "雪" + std::string(43, 'a');
    game().Type(kBox + "/verify_input", greeting + "🎿");  // Counts as the 45th and the 46th.
    game().Click(kBox + "/ok");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("NoticePanel_005"));
    EXPECT_THAT(self::black_guids, IsEmpty());
    EXPECT_FALSE(game().IsShown(kBox));

    options_.token = "receiver";
    LaunchToHall();
    GUIRoot::HideGUI("HallPanel", true);
    std::vector<std::string> greetings;
    const auto note = [&](const smsg_social_look& list) {
        for (const kez::social_t& request : list.socials()) greetings.push_back(request.verify());
    };
    // Declared after the list that its handler fills, and so destroyed before it. It must be in
    // place before the request is sent, or the reply would go by unheard.
    const Subscription listening = Message::register_net_handle(SMSG_SOCAIL_LOOK, {kForever, note});
    FriendPanel::SocialLook(1);
    game().WaitGone("MaskPanel");
    EXPECT_THAT(greetings, ElementsAre(greeting));
}

TEST_F(Notices, ThirtyPrivateLinesOfEachFriendAreKeptAndCountedUntilTheFriendshipEnds) {
    const uint64_t me = self::player->guid();
    const NoticePanel& store = *NoticePanel::Instance;
    self::friend_guids = {11, 22, 33};
    // Of 31 lines the first is dropped and "2" becomes the oldest. The unread count follows what
    // is kept: 30 from this friend and 1 from the other make 31, not 32.
    for (int line = 1; line <= 31; ++line) PushChat(SMSG_SOCIAL_CHAT, 11, 0, std::to_string(line));
    PushChat(SMSG_SOCIAL_CHAT, 22, 0, "hello");
    ASSERT_EQ(store.GetSocialMsg(11)->size(), 30u);
    EXPECT_EQ(store.GetSocialMsg(11)->front().text(), "2");
    EXPECT_EQ(self::unread_msg_num, 31);

    // Deleting friend 11 takes its 30 lines off the count and leaves 1. Blocking 22 takes off that
    // last one and ends the friendship as well.
    Push<smsg_social_delete>(SMSG_SOCIAL_DELETE, "target_guid: 11");
    EXPECT_EQ(self::unread_msg_num, 1);
    Push<smsg_social_add>(SMSG_SOCIAL_BLACK, "social { target_guid: 22 }");
    EXPECT_EQ(self::unread_msg_num, 0);
    EXPECT_THAT(self::friend_guids, ElementsAre(33));
    // The player is not in their own list of friends, so the echo must not open a list of lines
    // for them.
    PushChat(SMSG_SOCIAL_CHAT, me, 0, "my own echo");
    for (const uint64_t guid : {uint64_t{11}, uint64_t{22}, me})
        EXPECT_FALSE(store.GetSocialMsg(guid)) << guid;
}

TEST_F(Notices, DamagedUnreadCountsOnTheDeviceNeitherHideNorWrapTheCount) {
    engine::io::Settings& settings = engine::io::Device::Current().settings();
    const std::string me = std::to_string(self::player->guid());
    self::friend_guids = {11, 22};
    // The stored list makes 11 and 22 known to the launches below, which read the damaged totals
    // from the device.
    NoticePanel::SaveSocialList();
    // One more message on top of the largest int would overflow, and a negative total would leave
    // the count at or below zero despite the new message.
    for (const int total : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -3}) {
        settings.SetInt(me + "_total_unread_num", total);
        LaunchToHall();
        PushChat(SMSG_SOCIAL_CHAT, 11, 0, "hello");
        EXPECT_GT(self::unread_msg_num, 0) << total;
    }

    settings.SetInt(me + "_total_unread_num", 0);
    LaunchToHall();
    self::friend_guids = {11, 22};
    NoticePanel::SaveSocialList();
    settings.SetInt(me + "11unread", std::numeric_limits<int>::max());
    kez::social_t friend_11;
    friend_11.set_target_guid(11);
    NoticePanel::LoadSocialMsg(friend_11);
    EXPECT_EQ(self::unread_msg_num, 0);  // The device's total already holds what the friend's count adds.

    // The message below names 11 alone, so 22 is dropped along with a count that cannot be negated
    // as an int. The expected 2 is the message's own number.
    settings.SetInt(me + "22unread", std::numeric_limits<int>::min());
    Push<smsg_social_data>(SMSG_SOCIAL_DATA, "friend_guids: 11 msg_num: 2");
    EXPECT_EQ(self::unread_msg_num, 2);
}

TEST_F(Notices, WhatTheDeviceKeepsAboutFormerFriendsIsDropped) {
    engine::io::Settings& settings = engine::io::Device::Current().settings();
    const std::string me = std::to_string(self::player->guid());
    self::friend_guids = {11, 22, 33};
    NoticePanel::SaveSocialList();
    EXPECT_EQ(settings.GetString(me + "social_guids"), "11;22;33");

    // A damaged list with an empty entry, a sign and a word in it. Friend 22 must still be
    // recognised in "+22", or its stored entries would stay behind.
    settings.SetString(me + "social_guids", "11;;+22;junk");
    settings.SetInt(me + "11unread", 2);
    settings.SetInt(me + "22unread", 3);
    settings.SetString(me + "22record", "old");
    Push<smsg_social_data>(SMSG_SOCIAL_DATA, "friend_guids: 11 msg_num: 5");
    // Equals the 2 stored for friend 11; neither the 3 of the dropped friend nor the 5 of the
    // message is in it.
    EXPECT_EQ(settings.GetInt(me + "_total_unread_num"), 2);
    EXPECT_TRUE(settings.Has(me + "11unread"));
    EXPECT_FALSE(settings.Has(me + "22unread") || settings.Has(me + "22record"));
}

TEST_F(Notices, ANoticeOrSystemLineOfMegabytesReachesTheHallAndItsChatCutToWholeCharacters) {
    // Two megabytes of ideographs, three bytes each: a bound in bytes would split one.
    std::string huge;
    for (int i = 0; i < 700'000; ++i) huge += "\u96ea";
    // 4000 characters of three bytes each, 12,000 bytes out of 2.1 million.
    const std::string kept = huge.substr(0, 4000 * 3);
    // The chat is opened on its system lines before the push, so that the line has to be laid out
    // on screen and not just stored.
    game().Click(InHall(hall_button::kChat));
    game().Wait("ChatPanel/main_panel");
    game().Click("ChatPanel/main_panel/Anchor_top_left/top_left_panel/sys_btn");

    smsg_sys_info info;
    info.set_text(huge);
    Push(SMSG_SYS_INFO, info);
    EXPECT_EQ(NoticePanel::Instance->GetMsgType(chat_msg::kSystem).back().data.text(), kept);
    // New lines are added at the end, so the last child is the one just pushed.
    const Ref<Object> shown =
        game().Find("ChatPanel/main_panel/Anchor_left/msg_panel/chat_view")->children().back();
    EXPECT_EQ(shown->Get<Label>().text(), kept);
    const Object& preview = *game().Find(InHall("Anchor_bottom_left/chat_panel/chat_view"));
    EXPECT_EQ(preview.children().back()->Get<Label>("name").text(), kept);

    smsg_gonggao notice;
    notice.set_text(huge);
    Push(SMSG_GONGGAO, notice);
    game().Wait(kTickerItem, 2);
    EXPECT_EQ(game().Text(kTickerItem + "/text"), kept);
    // A later position further left shows that frames are still being played with the long text on
    // the ticker.
    const float x = game().Find(kTickerItem)->local_position().x;
    game().StepSeconds(1);
    EXPECT_LT(game().Find(kTickerItem)->local_position().x, x) << "the hall steps on";
}

}  // namespace
}  // namespace test
