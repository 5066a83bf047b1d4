/*
 * Drives the world chat through a launched game: messages are pushed in as if from the server, the
 * panel is clicked, typed into and dragged, and labels, visibility and positions are read back.
 * What a test pushes before Open() exercises the stored lines, and what it pushes after exercises
 * live arrival. In PushChat a third argument of 0 gives a plain line, and 1 a line that is a horn
 * too. The list holds ten lines and drops the oldest, on which many expected values rest.
 */
#include <gmock/gmock.h>

#include <array>
#include <set>

#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect.h"
#include "engine/ui/widget.h"
#include "game/data/rules/possessions.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/social/zone_panel.h"
#include "game/net/message.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/prelude.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"
#include "tests/driver/social_pushes.h"
#include "tests/driver/social_scene.h"

namespace test {
namespace {

using namespace game;
using namespace protocol::game;
using enum opclient_t;
using testing::ElementsAre;

// The paths below are built from kChat at program start, so it must stay defined above them. kHorn
// has no slash at its end, unlike the others.
const std::string kChat = "ChatPanel/main_panel/";
const std::string kInput = kChat + "Anchor_bottom_left/input_panel/";
const std::string kTabs = kChat + "Anchor_top_left/top_left_panel/";
const std::string kHorn = kChat + "Anchor_left/msg_panel/horn_panel/horn_res";

class WorldChat : public GameTest {
protected:
    void SetUp() override { LaunchToHall().WaitGone("MessagePanel"); }

    void Open() {
        game().Click(InHall(hall_button::kChat));
        game().Wait(kChat);
    }
    /// The texts of the lines shown, oldest first; system lines are their own label.
    std::vector<std::string> Lines() {
        std::vector<std::string> texts;
        for (const Ref<Object>& line : game().Find(kChat + "Anchor_left/msg_panel/chat_view")->children()) {
            if (!line->active()) continue;
            texts.push_back(line->name() == "sys_msg_res" ? "sys:" + line->Get<Label>().text()
                                                          : line->Get<Label>("text").text());
        }
        return texts;
    }
    // Brings the player to exactly count horns on the server's record and on the client's, so that
    // both start from one number. Each side adds the difference from its own count: with 3 held
    // and a count of 1, it adds -2.
    void Horns(int count) {
        game().application().server().EditPlayer(self::player->guid(), [&](kez::player_t& player) {
            rules::AddItem(player, rules::kHornItem, count - rules::ItemCount(player, rules::kHornItem));
        });
        rules::AddItem(*self::player, rules::kHornItem, count - self::get_item_num(rules::kHornItem));
    }
};

TEST_F(WorldChat, TabsShowTheStoredWorldLinesAndThenWhatArrivesForThem) {
    // Fifteen messages go out: w1 to w12, with s4, s8 and s12 after every fourth. The last ten are
    // w5 to w8, s8, w9 to w12 and s12, and without the system lines eight remain.
    for (int i = 1; i <= 12; ++i) {
        PushChat(SMSG_CHAT, 7, 0, "w" + std::to_string(i));
        if (i % 4 == 0) Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: 's{}'", i));
    }
    Open();
    // The last ten of everything, less the system lines among them.
    EXPECT_THAT(Lines(), ElementsAre("w5", "w6", "w7", "w8", "w9", "w10", "w11", "w12"));
    // This tab picks its ten from the chat lines alone, so system lines use up none of the places,
    // and one that arrives now leaves w12 the last.
    game().Click(kTabs + "channel_btn");
    EXPECT_EQ(Lines().size(), 10u);
    Push<smsg_sys_info>(SMSG_SYS_INFO, "text: 'not here'");
    EXPECT_EQ(Lines().back(), "w12");

    // The system tab opens empty although s4, s8 and s12 came before: it shows what arrives from
    // now on. Of the eleven lines sent to it below, n1 is dropped and n2 becomes the first.
    game().Click(kTabs + "sys_btn");
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(game().IsShown(kInput));
    PushChat(SMSG_CHAT, 7, 0, "not here either");
    for (int i = 1; i <= 11; ++i) Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: 'n{}'", i));
    EXPECT_EQ(Lines().size(), 10u);
    EXPECT_EQ(Lines().front(), "sys:n2");
}

TEST_F(WorldChat, TheFirstLineHangsFromAHeightTakenFromTheInterfacesAndInsideTheWindow) {
    PushChat(SMSG_CHAT, 7, 0, "first");
    Open();
    const Object& view = *game().Find(kChat + "Anchor_left/msg_panel/chat_view");
    const auto expect_first_line_placed = [&](const std::string& tab) {
        const Ref<Object> first = view.children().back();
        ASSERT_TRUE(first->active()) << tab;
        // With an interface height of 720 this is 600 / 2 - 35 = 265. The cast stands before the
        // division, so an odd height keeps its half.
        EXPECT_EQ(first->local_position().y, static_cast<float>(GUIRoot::height - 120) / 2 - 35) << tab;
        EXPECT_TRUE(view.Get<engine::ui::Panel>().window().Contains({0, first->local_position().y})) << tab;
    };
    expect_first_line_placed("all");
    game().Click(kTabs + "sys_btn");
    Push<smsg_sys_info>(SMSG_SYS_INFO, "text: 'second'");
    expect_first_line_placed("system");
}

TEST_F(WorldChat, ALineScrolledAwayFromCountsAsUnreadUntilThePlayerLooks) {
    Open();
    for (int i = 0; i < 10; ++i)
        PushChat(SMSG_CHAT, 7, 0, "a long line that fills the list " + std::to_string(i));
    // A drag with negative y moves the list away from its newest line, so the two lines that
    // follow arrive out of sight. The ten sent before were followed as they came, so the button
    // counts 2, not 12.
    game().Drag(kChat + "Anchor_left/msg_panel/chat_view", {0, -400});
    game().StepSeconds(1);
    Push<smsg_sys_info>(SMSG_SYS_INFO, "text: 'one'");
    Push<smsg_sys_info>(SMSG_SYS_INFO, "text: 'two'");
    EXPECT_EQ(game().Text(kInput + "unread_btn/Label"), Config::Format(ScriptText("ChatPanel_005"), {2}));
    game().Click(kInput + "unread_btn");
    EXPECT_FALSE(game().IsShown(kInput + "unread_btn"));
}

// A drag back towards the newest line reads what arrived only when it ends at that line.
TEST_F(WorldChat, ADragBackReadsWhatArrivedOnlyWhenItReachesTheNewestLine) {
    Open();
    for (int i = 0; i < 10; ++i)
        PushChat(SMSG_CHAT, 7, 0, "a long line that fills the list " + std::to_string(i));
    const std::string view = kChat + "Anchor_left/msg_panel/chat_view";
    game().Drag(view, {0, -40});
    game().StepSeconds(1);
    Push<smsg_sys_info>(SMSG_SYS_INFO, "text: 'one'");
    ASSERT_TRUE(game().IsShown(kInput + "unread_btn"));
    // Going back the same 40 falls short, as 'one' has meanwhile been added beyond the line that
    // was newest. The further 100 reaches it, and the button goes.
    game().Drag(view, {0, 40});
    EXPECT_TRUE(game().IsShown(kInput + "unread_btn"));
    game().Drag(view, {0, 100});
    EXPECT_FALSE(game().IsShown(kInput + "unread_btn"));
}

// Lines that the list follows down are read as they come, whatever the height of the first line.
TEST_F(WorldChat, LinesFollowedDownAreNotUnreadAfterATallFirstLine) {
    Open();
    PushChat(SMSG_CHAT, 7, 0, std::string(60, 'W'));
    for (int i = 0; i < 10; ++i) PushChat(SMSG_CHAT, 7, 0, "line " + std::to_string(i));
    for (int i = 0; i < 3; ++i) Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: 'news {}'", i));
    EXPECT_FALSE(game().IsShown(kInput + "unread_btn"));
}

// Following a new line leaves the newest text 10 clear of the window's bottom, and the unread button 27, even
// as the oldest lines go; a list held at its top keeps its first line 40 below the window's top.
TEST_F(WorldChat, TheListFollowsAndJumpsToTheNewestLineAndDropsTheOldestUnderneath) {
    Open();
    const std::string name = kChat + "Anchor_left/msg_panel/chat_view";
    const Object& view = *game().Find(name);
    const engine::ui::Panel& panel = view.Get<engine::ui::Panel>();
    // How far the newest line's text ends above the window's bottom.
    const auto room_below_newest = [&] {
        const Object& newest = *view.children().back();
        // The label is read from the line object itself, which holds for system lines but not for
        // chat lines, whose label is the child "text". A system line must therefore be the newest
        // whenever this is called.
        return newest.local_position().y + newest.Get<Label>().area().min.y - panel.window().min.y;
    };
    for (int i = 1; i <= 13; ++i) {
        Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: 'n{}'", i));
        // The tenth line fills the list, and with 11 to 13 an old line goes as the new one comes,
        // so the distance is checked with and without a removal.
        if (i >= 10) {
            EXPECT_NEAR(room_below_newest(), 10, 0.01) << i;
        }
    }

    for (int i = 0; i < 10; ++i)
        PushChat(SMSG_CHAT, 7, 0, "a long line that fills the list " + std::to_string(i));
    game().Drag(name, {0, -400});
    game().StepSeconds(1);
    Push<smsg_sys_info>(SMSG_SYS_INFO, "text: 'away'");
    game().Click(kInput + "unread_btn");
    EXPECT_NEAR(room_below_newest(), 27, 0.01);

    // Far enough to hold the list at its top. The five lines sent next push out five old ones, and
    // the line that becomes the first has to take the same place.
    game().Drag(name, {0, -2000});
    game().StepSeconds(1);
    for (int i = 0; i < 5; ++i) Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: 'more {}'", i));
    const std::vector<Ref<Object>> lines = view.children();
    const Ref<Object> oldest =
        *std::ranges::find_if(lines, [](const Ref<Object>& line) { return line->active(); });
    EXPECT_NEAR(panel.window().max.y - oldest->local_position().y, 40, 0.01);
}

// A server may send any number of lines within one frame; the list makes no more line objects for them than
// it keeps, shows the latest in order, and a list scrolled away from them counts each unread.
TEST_F(WorldChat, ABurstOfLinesInOneFrameMakesNoMoreLinesThanTheListKeeps) {
    Open();
    const Object& view = *game().Find(kChat + "Anchor_left/msg_panel/chat_view");
    for (int i = 0; i < 10; ++i)
        PushChat(SMSG_CHAT, 7, 0, "a long line that fills the list " + std::to_string(i));
    game().Drag(kChat + "Anchor_left/msg_panel/chat_view", {0, -400});
    game().StepSeconds(1);

    // Collects the object behind the newest line after each push. A reused object gives an address
    // already in the set, so the set's size counts distinct objects, at most 22 for 300 lines.
    std::set<const Object*> made;
    std::vector<std::string> sent;
    for (int i = 0; i < 300; ++i) {
        sent.push_back(fmt::format("burst {}", i));
        if (i % 3 == 0) {
            Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: '{}'", sent.back()));
            sent.back() = "sys:" + sent.back();
        } else {
            PushChat(SMSG_CHAT, 7, i % 2, sent.back());
        }
        made.insert(view.children().back().get());
    }
    EXPECT_LE(made.size(), 2 * 11u) << "one more of each kind of line than the list keeps";
    // The last ten are 290 to 299, of which 291, 294 and 297 are system lines. The button counts
    // all 300, though 290 of them are gone from the list.
    EXPECT_THAT(Lines(), testing::ElementsAreArray(sent.end() - 10, sent.end()));
    EXPECT_EQ(game().Text(kInput + "unread_btn/Label"), Config::Format(ScriptText("ChatPanel_005"), {300}));
    game().Step();
    EXPECT_THAT(Lines(), testing::ElementsAreArray(sent.end() - 10, sent.end()));
}

// A line that the list takes again for a burst shows just what a new one shows: the lines after a burst in
// one frame, and where they stand on the screen, are those after the same lines one frame apart.
TEST_F(WorldChat, ABurstShowsWhatTheSameLinesShowOneFrameApart) {
    Open();
    const Object& view = *game().Find(kChat + "Anchor_left/msg_panel/chat_view");
    const auto send = [](int i) {
        if (i % 5 == 4) return Push<smsg_sys_info>(SMSG_SYS_INFO, fmt::format("text: 'news {}'", i));
        // Looks that change from each line to the one that takes its place, a missing avatar and frame
        // among them.
        smsg_chat line;
        line.set_player_guid(100 + i % 4);
        line.set_player_name(std::string(1 + i % 4 * 5, 'N'));
        line.set_level(i);
        line.set_sex(i % 2);
        line.set_avatar(std::array{1, 2, 3, 999}[i % 4]);
        line.set_toukuang(std::array{0, 1, 2, 999}[(i / 2) % 4]);
        line.set_name_color(std::array{0, 1, 4, 3}[i % 4]);
        line.set_region_id(i % 3);
        line.set_type(i % 7 == 0 ? 1 : 0);
        line.set_text(std::string(1 + i % 6 * 12, 'w'));
        Push(SMSG_CHAT, line);
    };
    // Each shown line's parts as the player sees them, and its height on the screen.
    const auto shown = [&] {
        std::vector<std::string> looks;
        for (const Ref<Object>& line : view.children()) {
            if (!line->active()) continue;
            // The list's own offset and the line's are added, so it makes no difference which of
            // the two moved; two decimals hide rounding noise.
            std::string look = fmt::format("{:.2f}", view.local_position().y + line->local_position().y);
            for (const Ref<Label>& label : line->GetComponentsInChildren<Label>(engine::Search::kAll)) {
                look += fmt::format(" {}:{}:{}:{}:{}:{}", label->object().name(), label->text(),
                                    label->object().active(), label->gradient.enabled,
                                    label->gradient.bottom.r, label->size().y);
            }
            for (const Ref<Sprite>& sprite : line->GetComponentsInChildren<Sprite>(engine::Search::kAll)) {
                look += fmt::format(" {}:{}:{}:{}", sprite->object().Path(), sprite->sprite_name(),
                                    sprite->object().active(), sprite->size().x);
            }
            looks.push_back(look);
        }
        return looks;
    };
    // Both rounds send the same forty lines and end with 30 to 39 in the list, so they can be
    // compared although the second starts with a full list.
    for (int i = 0; i < 40; ++i) send(i);
    const std::vector<std::string> burst = shown();
    game().Step();
    for (int i = 0; i < 40; ++i) {
        send(i);
        game().Step();
    }
    EXPECT_THAT(shown(), testing::ElementsAreArray(burst));
}

// The list's window is the column's, between the tabs and the input bar: one the interface's height less 110,
// at the column's place, would pass under both.
TEST_F(WorldChat, TheListsWindowStandsBetweenTheTabsAndTheInputBarAtEveryAspect) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}}) {
        // The size is set before the launch so that the game starts with it; SetUp has already
        // launched once. The three sizes are 16:9, 4:3 and 20:9.
        options_.width = width;
        options_.height = height;
        LaunchToHall().WaitGone("MessagePanel");
        Open();
        const std::string view = kChat + "Anchor_left/msg_panel/chat_view";
        for (const char* part : {"all_btn", "channel_btn", "sys_btn"})
            EXPECT_FALSE(Overlap(view, kTabs + part)) << part << ", " << width;
        for (const char* part : {"express_btn", "chat_input", "horn_btn", "send_btn"})
            EXPECT_FALSE(Overlap(view, kInput + part)) << part << ", " << width;
    }
}

TEST_F(WorldChat, OwnLinesComeBackFromTheServerAndBadOnesNeverLeave) {
    Open();
    game().Click(kInput + "send_btn");
    EXPECT_EQ(Toast(), ScriptText("ChatPanel_002"));
    game().Type(kInput + "chat_input", "Hello, 雪原 🐧 [ff0000]red");
    game().Click(kInput + "send_btn");
    // The line appears when the server sends it back. Exactly one entry shows that the client
    // added none of its own and that the empty send before brought nothing.
    game().WaitUntil("the echo", [&] { return !Lines().empty(); });
    EXPECT_THAT(Lines(), ElementsAre("Hello, 雪原 🐧 [ff0000]red"));
    EXPECT_EQ(game().Text(kInput + "chat_input"), "");

    game().Click(kInput + "express_btn");
    game().Click(kChat + "Anchor_bottom_left/express_panel/list/4");
    EXPECT_EQ(game().Text(kInput + "chat_input"), "[#4]");
}

TEST_F(WorldChat, TheInputBarKeepsItsLabelReadableAndItsPartsApartInsideTheColumn) {
    Open();
    const engine::ui::Rect column = Area(*game().Find(kChat + "Anchor_left/back"));
    std::vector<engine::ui::Rect> placed;
    for (const char* part : {"express_btn", "chat_input", "horn_btn", "send_btn"}) {
        const engine::ui::Rect here = Area(*game().Find(kInput + part));
        // A union equal to the column means the part adds nothing to it, so the part lies within.
        // Comparing each part with those placed before covers all six pairs.
        EXPECT_EQ(column.Union(here), column) << part << " leaves the column";
        for (const engine::ui::Rect& before : placed) EXPECT_TRUE(here.Intersection(before).empty()) << part;
        placed.push_back(here);
    }
    constexpr float kSmallestReadable = 26;
    EXPECT_GE(game().Find(kInput + "send_btn/Label")->Get<Label>().printed_font_size(), kSmallestReadable);
}

TEST_F(WorldChat, AHornCostsOneWhenTheServerTakesItAndShowsForFiveSeconds) {
    Horns(1);
    Open();
    EXPECT_EQ(game().Text(kInput + "horn_btn/Label"), "1");
    game().Click(kInput + "horn_btn");
    game().Type(kChat + "horn_panel/horn_input", std::string(60, 'h'));
    game().Click(kChat + "horn_panel/horn_send_btn");
    game().WaitUntil("the horn", [&] { return game().IsShown(kHorn); });
    EXPECT_EQ(self::get_item_num(rules::kHornItem), 0);
    EXPECT_EQ(game().Text(kInput + "horn_btn/Label"), "0");
    EXPECT_FALSE(game().IsShown(kChat + "horn_panel"));

    // Arrives while the first horn is on display and has to wait. At 4.5 seconds the first must
    // still be there; at 5.5 its five seconds are over and the second may follow.
    PushChat(SMSG_CHAT, 7, 1, "second");
    game().StepSeconds(4.5f);
    EXPECT_EQ(game().Text(kHorn + "/text"), std::string(60, 'h'));
    game().StepSeconds(1);
    game().WaitUntil(
        "the next horn", [&] { return game().Text(kHorn + "/text") == "second"; }, 1);

    game().Click(kInput + "horn_btn");
    game().Type(kChat + "horn_panel/horn_input", "no horn");
    game().Click(kChat + "horn_panel/horn_send_btn");
    EXPECT_EQ(Toast(), ScriptText("ChatPanel_004"));
    game().Wait("BuyPanel");
}

TEST_F(WorldChat, TheHornOnDisplayKeepsItsFiveSecondsAndTheLatestThirtyWaitBehindIt) {
    Open();
    PushChat(SMSG_CHAT, 7, 1, "shown");
    game().WaitUntil("the horn", [&] { return game().IsShown(kHorn); });
    // The display is waited for first, so that these hundred queue behind "shown". Thirty are
    // kept, h70 to h99, so h70 comes next.
    for (int i = 0; i < 100; ++i) PushChat(SMSG_CHAT, 7, 1, fmt::format("h{}", i));
    game().StepSeconds(4.5f);
    EXPECT_EQ(game().Text(kHorn + "/text"), "shown");
    game().WaitUntil(
        "the next horn", [&] { return game().IsShown(kHorn) && game().Text(kHorn + "/text") != "shown"; }, 1);
    EXPECT_EQ(game().Text(kHorn + "/text"), "h70");
}

TEST_F(WorldChat, ClosingItOrJoiningATeamDestroysItAndItHearsNothingMore) {
    Open();
    game().Click(kChat + "Anchor_left/msg_panel/close_btn");
    EXPECT_FALSE(GUIRoot::HasGUI("ChatPanel"));
    // A horn sent with no panel open, to reach anything of the closed one that still listened.
    PushChat(SMSG_CHAT, 7, 1, "after");
    Open();
    Message::add_message({.name = "team_join_msg"});
    game().StepSeconds(0.2f);
    EXPECT_FALSE(GUIRoot::HasGUI("ChatPanel"));
}

TEST_F(WorldChat, ASpeakersPortraitOpensTheirProfileAndOwnLinesTheOwnOne) {
    // The speaker is added on the server so that the profile has a name to show. Portrait objects
    // are named by player id, which lets the test pick one speaker's.
    const uint64_t juniper = SocialScene(game().application().server()).AddPlayer("Juniper");
    PushChat(SMSG_CHAT, juniper, 0, "over here");
    Open();
    const std::string portraits =
        kChat + "Anchor_left/msg_panel/chat_view/chat_msg_res/avatar_root/social_res/";
    game().Click(portraits + std::to_string(juniper));
    game().Wait("ZonePanel/home_panel/other_panel");
    EXPECT_THAT(game().Text("ZonePanel/home_panel/data_panel/name"), testing::HasSubstr("Juniper"));
    EXPECT_FALSE(GUIRoot::HasGUI("ChatPanel"));
    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Wait("HallPanel");

    PushChat(SMSG_CHAT, self::player->guid(), 0, "me again");
    Open();
    game().Click(portraits + std::to_string(self::player->guid()));
    game().Wait("ZonePanel/home_panel/self_panel");
    EXPECT_EQ(ZonePanel::Instance->shown(), self::player.get()) << "edits show at once on the store's record";
}

}  // namespace
}  // namespace test
