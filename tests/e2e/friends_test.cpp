/*
 * Drives the friends screen end to end: the tests press buttons by object path, then check the
 * labels, what is shown and the client's `self` state. The other side is a SocialScene built on
 * the launched game's server, through which players are added and befriend, ask, gift or write to
 * one another. What the client must learn without asking is sent to it by Push and PushChat, or
 * set in `self` by hand, so a change in the scene is often followed by one of these. After a press
 * that asks the server something, a test calls Answer before it looks at the result.
 */
#include <gmock/gmock.h>

#include <array>
#include <set>

#include "engine/ui/root.h"
#include "engine/ui/widget.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/social/zone_panel.h"
#include "game/lobby/widgets/player_row.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"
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
using testing::HasSubstr;

const std::string kPanel = "FriendPanel/";
// Rows are named by the player's guid, so guid 42 is at FriendPanel/social_view/42 wherever it
// stands in the list. The black list fills the same view, which is why the blocking test looks for
// its row here too.
std::string Row(uint64_t guid) { return kPanel + "social_view/" + std::to_string(guid); }

// A gap along one axis is enough. Edges that merely touch count as apart because of the `<=`: x
// from 0 to 10 and x from 10 to 20 don't overlap.
bool Apart(const engine::ui::Rect& one, const engine::ui::Rect& other) {
    return one.max.x <= other.min.x || other.max.x <= one.min.x || one.max.y <= other.min.y ||
           other.max.y <= one.min.y;
}

/// A player in the hall with friends, one of whom waits with gold and two lines.
class Friends : public GameTest {
protected:
    void SetUp() override {
        LaunchToHall().WaitGone("MessagePanel");
        // The scene needs the launched game's server, and the guid below the signed-in player, so
        // neither line can come before the launch.
        scene_.emplace(game().application().server());
        me_ = self::player->guid();
        juniper_ = scene_->AddPlayer("Juniper");
        mallow_ = scene_->AddPlayer("Mallow");
        scene_->Befriend(me_, mallow_);
        scene_->Befriend(me_, juniper_);
        scene_->Gift(juniper_, me_, 5);
        scene_->Say(juniper_, me_, "first");
        // Characters of three and four bytes in UTF-8, so the chat test also checks that such text
        // reaches the label unchanged.
        scene_->Say(juniper_, me_, "雪 🐧");
        // As the summary at sign-in would have told.
        self::friend_guids = {mallow_, juniper_};
        // The gift above exists only on the scene's side; this message tells the client that five
        // gold wait, which the gift button's tip depends on.
        Push<smsg_social_gold>(SMSG_SOCIAL_GOLD, "gold: 5");
    }

    // The hall must be showing, since the button pressed is one of the hall's. It returns once the
    // friend tab is up.
    void Open() {
        game().Click(InHall(hall_button::kFriends));
        game().Wait(kPanel + "friend_panel");
    }
    // The mask stands while a request is out, so its going marks that the answer has been handled.
    // Checks made before that could still see the old state.
    void Answer() { game().WaitGone("MaskPanel"); }

    /// Opens the requests received from each of `requests`' players, with their words; answers the rows'
    /// path.
    std::string OpenRequests(std::initializer_list<std::pair<uint64_t, std::string>> requests) {
        for (const auto& [from, words] : requests) scene_->Request(from, me_, words);
        // The client's count of waiting requests is set to match the scene. Accepting or refusing
        // one then lowers it by one, so two requests go from 2 to 1 to 0.
        self::apply_num = static_cast<int>(requests.size());
        Open();
        game().Click(kPanel + "friend_panel/apply_btn");
        Answer();
        return kPanel + "apply_panel/apply_view/";
    }

    // Reads the lines in child order, so the newest is last and tests may use back(). Inactive
    // children are passed over because line objects are kept and taken again, as are children not
    // named as lines, which end in "_res".
    std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        const Ref<Object> view = game().Find(kPanel + "chat_panel/chat_view");
        for (const Ref<Object>& line : view->children()) {
            if (line->active() && line->name().ends_with("_res"))
                texts.push_back(line->Get<Label>("text").text());
        }
        return texts;
    }

    // Empty until SetUp has launched the game, so nothing that runs before it may use the scene.
    std::optional<SocialScene> scene_;
    uint64_t me_ = 0, juniper_ = 0, mallow_ = 0;
};

// Juniper's two lines from SetUp are counted on her row and on the friend tab. Opening her chat
// clears both and the total, and from then on what matters is whether a new line belongs to the
// open chat.
TEST_F(Friends, LinesSentWhileAwayAreCountedUntilTheirChatOpensAndRepliesGoBothWays) {
    Open();
    EXPECT_EQ(game().Text(Row(juniper_) + "/tip/Label"), "2");
    EXPECT_EQ(game().Text(kPanel + "left_panel/friend_btn/tip/Label"), "2");
    EXPECT_EQ(game().Text(Row(juniper_) + "/state"), ScriptText("FriendPanel_003"));

    game().Click(Row(juniper_));
    EXPECT_THAT(ChatTexts(), ElementsAre("first", "雪 🐧"));
    EXPECT_EQ(self::unread_msg_num, 0);
    EXPECT_FALSE(game().IsShown(Row(juniper_) + "/tip"));
    EXPECT_FALSE(game().IsShown(kPanel + "left_panel/friend_btn/tip"));

    // Nothing has been typed yet, so the press answers with a toast and adds no line. A line added
    // here would upset the count of three that is waited for below.
    game().Click(kPanel + "chat_panel/send_btn");
    EXPECT_EQ(Toast(), ScriptText("FriendPanel_019"));
    game().Type(kPanel + "chat_panel/chat_input", "[ff0000]see you there");
    game().Click(kPanel + "chat_panel/send_btn");
    // An own line shows once the server has sent it back, so the test waits for a third line
    // beside the two received instead of reading at once.
    game().WaitUntil("the echo", [&] { return ChatTexts().size() == 3; });
    // The bracketed prefix has the form of the labels' colour markup and must still be in the text
    // exactly as typed.
    EXPECT_EQ(ChatTexts().back(), "[ff0000]see you there");
    // Every line's portrait stands at its own side of the chat, inside it.
    const std::string line = kPanel + "chat_panel/chat_view/chat_msg_";
    for (const char* side : {"other", "self"})
        EXPECT_TRUE(Within(line + side + "_res/avatar_root/social_res", kPanel + "chat_panel/back")) << side;
    EXPECT_EQ(game().Text(kPanel + "chat_panel/chat_input"), "");

    // A line of another friend only marks his row; one of the open chat shows at once.
    PushChat(SMSG_SOCIAL_CHAT, mallow_, 0, "psst");
    EXPECT_EQ(game().Text(Row(mallow_) + "/tip/Label"), "1");
    PushChat(SMSG_SOCIAL_CHAT, juniper_, 0, "ok!");
    EXPECT_EQ(ChatTexts().back(), "ok!");
    // Mallow's line is the one unread. Juniper's "ok!" went to the open chat and counts as read on
    // arrival.
    EXPECT_EQ(self::unread_msg_num, 1);

    // The lines were handed over once: the friend tab fetches no second copy.
    game().Click(kPanel + "left_panel/friend_btn");
    Answer();
    // A second copy of her lines would count as unread and bring this tip back.
    EXPECT_FALSE(game().IsShown(Row(juniper_) + "/tip"));
}

// A hundred conversations are kept and the oldest is dropped for a newer one, except that the open
// chat is passed over even when it is the oldest. The test fills the store far beyond the limit
// with the chat open, then closes it and adds one more.
TEST_F(Friends, TheHundredLatestConversationsAreKeptAndAnOpenChatBesideThem) {
    Open();
    game().Click(Row(juniper_));
    // The conversations are held by NoticePanel and not by the friends screen, so they can still
    // be asked for after that screen has closed.
    const NoticePanel& store = *NoticePanel::Instance;
    // Strangers, whose lines only a broken server would relay, one line each.
    for (uint64_t stranger = 5000; stranger < 5200; ++stranger) PushChat(SMSG_SOCIAL_CHAT, stranger, 0, "hi");
    // Juniper's chat takes one of the hundred places, which leaves 99 for the strangers 5000 to
    // 5199. The newest 99 are 5101 to 5199, so 5100 is the last one dropped and 5101 the oldest
    // one kept. Her lines are read, so the unread total is 99.
    EXPECT_TRUE(store.GetSocialMsg(juniper_)) << "the open chat, though its lines are the oldest";
    EXPECT_FALSE(store.GetSocialMsg(5100));
    EXPECT_TRUE(store.GetSocialMsg(5101));
    EXPECT_EQ(self::unread_msg_num, 99) << "forgotten lines are unread no more";

    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Wait("HallPanel");
    PushChat(SMSG_SOCIAL_CHAT, 5200, 0, "hi");
    // Stranger 5200 would be the 101st conversation. With no chat open, Juniper's goes as the
    // oldest, and 5101 to 5200 are exactly the hundred that stay, one unread line in each.
    EXPECT_FALSE(store.GetSocialMsg(juniper_)) << "closed, it is the oldest";
    EXPECT_TRUE(store.GetSocialMsg(5101));
    EXPECT_EQ(self::unread_msg_num, 100);
}

// A server may send any number of lines within one frame: the open chat makes no more line objects for them
// than it keeps, one more of each side, and a line it takes again shows just what a new one shows, where the
// same lines one frame apart leave it.
TEST_F(Friends, ABurstOfLinesInOneFrameMakesNoMoreLinesThanTheChatKeeps) {
    Open();
    game().Click(Row(juniper_));
    const Object& view = *game().Find(kPanel + "chat_panel/chat_view");
    // Sends line `i` with looks worked out from `i` alone, so the same number gives the same line
    // again in the second pass below.
    const auto send = [&](int i) {
        // Each line's looks differ from those of the line it takes the place of.
        smsg_chat line;
        // One own line to two of Juniper's, so both kinds of line object are in use throughout the
        // burst.
        line.set_player_guid(i % 3 == 0 ? me_ : juniper_);
        line.set_player_name("Juniper");
        line.set_sex(i % 2);
        line.set_avatar(std::array{1, 2, 3, 999}[i % 4]);
        line.set_toukuang(std::array{0, 1, 2, 999}[(i / 2) % 4]);
        // Lengths of 1, 16, 31, 46 and 61 letters in turn. Side, sex, portrait, frame and length
        // change in cycles of 3, 2, 4, 8 and 5, so a combination comes back only after 120 lines.
        line.set_text(std::string(1 + i % 5 * 15, 'w'));
        Push(SMSG_SOCIAL_CHAT, line);
    };
    // Turns each active line into one string of its height, label texts and sprites. A label,
    // sprite, size or mark left over from the line's earlier use then shows up as a difference
    // between two lists.
    const auto shown = [&] {
        std::vector<std::string> looks;
        for (const Ref<Object>& line : view.children()) {
            if (!line->active() || !line->name().ends_with("_res")) continue;
            // The view's own y is added because the view may shift as lines arrive. The sum is the
            // line's height in the chat panel, and two decimals keep rounding noise out of the
            // comparison.
            std::string look = fmt::format("{:.2f}", view.local_position().y + line->local_position().y);
            for (const Ref<Label>& label : line->GetComponentsInChildren<Label>(engine::Search::kAll))
                look += fmt::format(" {}:{}", label->object().name(), label->text());
            for (const Ref<Sprite>& sprite : line->GetComponentsInChildren<Sprite>(engine::Search::kAll)) {
                // The active flag is part of the string, so a sprite wrongly left on or off is
                // noticed even where its name and size agree.
                look += fmt::format(" {}:{}:{}:{},{}", sprite->object().Path(), sprite->sprite_name(),
                                    sprite->object().active(), sprite->size().x, sprite->size().y);
            }
            looks.push_back(look);
        }
        return looks;
    };

    std::set<const Object*> made;
    for (int i = 0; i < 200; ++i) {
        send(i);
        // The newest line is the last child, whether it was made or taken again. An object taken
        // again has an address that is already in the set and doesn't make it grow.
        made.insert(view.children().back().get());
    }
    EXPECT_LE(made.size(), 2 * (FriendPanel::kShownLines + 1));
    const std::vector<std::string> burst = shown();
    ASSERT_EQ(burst.size(), FriendPanel::kShownLines);
    // Ends the frame that all 200 lines above shared; up to here there was no step between them.
    game().Step();
    for (int i = 200 - static_cast<int>(FriendPanel::kShownLines); i < 200; ++i) {
        send(i);
        game().Step();
    }
    EXPECT_THAT(shown(), testing::ElementsAreArray(burst));
}

TEST_F(Friends, AnEmoticonGoesIntoTheInputUntilItIsFull) {
    Open();
    game().Click(Row(juniper_));
    game().Click(kPanel + "chat_panel/express_btn");
    // Six to a line, 50 apart, 9 in from the card's edges, from its lower left corner.
    const Object& card = *game().Find(kPanel + "express_panel/bg");
    const float side = card.Child("express_res").Get<engine::ui::Widget>().size().x;
    const int count = static_cast<int>(Config::t_biaoqing.size());
    // Lines beyond the first: 6 emoticons give (6 - 1) / 6 = 0 and 7 give 1. Taking one off keeps
    // a full line from counting as the start of another.
    const int lines_below = (count - 1) / 6;
    // One button, 50 for each further line, and 9 at the top and the bottom. The width checked
    // below is made the same way: five steps of 50 and twice 9 are 268.
    const float height = side + static_cast<float>(lines_below * 50 + 18);
    EXPECT_EQ(card.Get<engine::ui::Widget>().size(), Vec2(side + 268, height));
    // Counts places in the table's order. The id names the button but doesn't set its place, since
    // ids need not run without gaps.
    int k = 0;
    for (const auto& [id, row] : Config::t_biaoqing) {
        const int column = k % 6, line = k / 6;
        EXPECT_EQ(card.Child(std::to_string(id)).local_position(),
                  Vec3(side / 2 + 9 + static_cast<float>(50 * column),
                       height - side / 2 - 9 - static_cast<float>(50 * line), 0))
            << id;
        ++k;
    }
    EXPECT_LE(side, 50) << "buttons 50 apart stay apart";
    game().Click(kPanel + "express_panel/bg/2");
    // An emoticon enters the text as a code made of its id, and choosing one closes the card, so
    // the button has to be pressed again for the next.
    EXPECT_EQ(game().Text(kPanel + "chat_panel/chat_input"), "[#2]");
    EXPECT_FALSE(game().IsShown(kPanel + "express_panel"));
    // Forty wide letters replace the code and leave no room. The choice that follows must change
    // nothing at all, because a part of its code would be left standing as plain text.
    const std::string wide(40, 'W');
    game().Type(kPanel + "chat_panel/chat_input", wide);
    game().Click(kPanel + "chat_panel/express_btn");
    game().Click(kPanel + "express_panel/bg/3");
    EXPECT_EQ(game().Text(kPanel + "chat_panel/chat_input"), wide);
}

// Empty text, a short name, one with a space and one with a punctuation mark are turned down with
// a toast, without the test waiting for an answer. Only the last search goes to the server.
TEST_F(Friends, ASearchIsCheckedBeforeItGoesAndFindsPlayersByName) {
    const uint64_t stranger = scene_->AddPlayer("雪地小狐");
    Open();
    game().Click(kPanel + "friend_panel/search_btn");
    for (const auto& [typed, key] :
         {std::pair("", "FriendPanel_024"), std::pair("abc", "FriendPanel_022"),
          std::pair("Mal low", "FriendPanel_023"), std::pair("Mallow!", "FriendPanel_023")}) {
        game().Type(kPanel + "search_panel/search_input", typed);
        game().Click(kPanel + "search_panel/search_begin");
        EXPECT_EQ(Toast(), ScriptText(key)) << typed;
        // Text that was turned down stays in the input so it can be corrected. The search that
        // goes through clears it.
        EXPECT_EQ(game().Text(kPanel + "search_panel/search_input"), typed);
    }
    game().Type(kPanel + "search_panel/search_input", "雪地小狐");
    game().Click(kPanel + "search_panel/search_begin");
    Answer();
    EXPECT_EQ(game().Text(kPanel + "search_panel/search_input"), "");
    const std::string row = kPanel + "search_panel/search_view/" + std::to_string(stranger);
    EXPECT_EQ(game().Text(row + "/name"), "雪地小狐");
    game().Click(row + "/add_btn");
    // The add button doesn't send the request itself; it opens the panel where the words for it
    // are written and confirmed.
    EXPECT_TRUE(game().IsShown("NoticePanel/verify_panel"));
}

TEST_F(Friends, AnAcceptedRequestAddsTheFriendAndARefusedOneGoesQuietly) {
    const uint64_t bramble = scene_->AddPlayer("Bramble");
    const uint64_t thistle = scene_->AddPlayer("Thistle");
    const std::string rows = OpenRequests({{bramble, "We met in the arena!"}, {thistle, "hi"}});
    EXPECT_THAT(game().Text(rows + std::to_string(bramble) + "/verify"), HasSubstr("We met in the arena!"));

    game().Click(rows + std::to_string(bramble) + "/ok");
    Answer();
    // An answered request keeps its row until the panel closes: a tip takes the place of the
    // buttons and only the count drops.
    EXPECT_TRUE(game().IsShown(rows + std::to_string(bramble) + "/tip"));
    EXPECT_FALSE(game().IsShown(rows + std::to_string(bramble) + "/ok"));
    EXPECT_EQ(self::apply_num, 1);
    EXPECT_EQ(self::social_type(bramble), self::kFriendList);

    game().Click(rows + std::to_string(thistle) + "/no");
    Answer();
    EXPECT_EQ(self::apply_num, 0);
    EXPECT_THAT(game().Text(rows + std::to_string(thistle) + "/tip"),
                HasSubstr(ScriptText("FriendPanel_016")));
    game().Click(kPanel + "apply_panel/close_btn");
    // The friend list behind the requests must have gained Bramble by itself, since the test
    // fetches nothing after closing the panel.
    EXPECT_TRUE(game().IsShown(Row(bramble)));
    EXPECT_FALSE(game().IsShown(Row(thistle)));
}

// The count of requests received may drop only for a request that was in that list. A new friend
// can also come from a request the player sent, and this one must leave the count, the row and the
// button's tip alone.
TEST_F(Friends, AFriendWhoTakesUpAnOwnRequestLeavesTheRequestsReceivedAsTheyWere) {
    const uint64_t bramble = scene_->AddPlayer("Bramble");
    const uint64_t thistle = scene_->AddPlayer("Thistle");
    const uint64_t heather = scene_->AddPlayer("Heather");
    const std::string rows = OpenRequests({{bramble, "hello"}, {thistle, "hi"}});
    game().Click(rows + std::to_string(bramble) + "/ok");
    Answer();
    // Thistle's request is now the only one waiting. Were the count lowered for every new friend,
    // Heather's message below would bring it to 0 and hide the tip.
    ASSERT_EQ(self::apply_num, 1);

    // Heather takes up a request that the player sent her long ago.
    scene_->Befriend(me_, heather);
    Push<smsg_social_add>(
        SMSG_SOCIAL_ADD,
        fmt::format("social {{ guid: 78 target_guid: {} name: 'Heather' stype: 2 }}", heather));
    EXPECT_EQ(self::apply_num, 1) << "Thistle's request still waits";
    EXPECT_TRUE(game().IsShown(rows + std::to_string(thistle) + "/ok"));
    EXPECT_TRUE(game().IsShown(kPanel + "friend_panel/apply_btn/tip"));
}

TEST_F(Friends, ASuggestedPlayerLeavesTheSuggestionsOnceAskedOrBefriended) {
    const std::string bramble = std::to_string(scene_->AddPlayer("Bramble"));
    const uint64_t heather = scene_->AddPlayer("Heather");
    const std::string rows = kPanel + "tuijian_panel/tuijian_view/";
    Open();
    game().Click(kPanel + "friend_panel/tuijian_btn");
    Answer();
    ASSERT_TRUE(game().IsShown(rows + bramble));
    ASSERT_TRUE(game().IsShown(rows + std::to_string(heather)));

    game().Click(rows + bramble + "/add_btn");
    // The request goes out from the verify panel, so Bramble leaves the suggestions only after
    // this second press and its answer.
    game().Click("NoticePanel/verify_panel/ok");
    Answer();
    EXPECT_FALSE(game().IsShown(rows + bramble));
    EXPECT_TRUE(game().IsShown(rows + std::to_string(heather)));

    // Heather takes up a request of long ago while the suggestions show.
    scene_->Befriend(me_, heather);
    Push<smsg_social_add>(
        SMSG_SOCIAL_ADD,
        fmt::format("social {{ guid: 77 target_guid: {} name: 'Heather' stype: 2 }}", heather));
    EXPECT_FALSE(game().IsShown(rows + std::to_string(heather)));
    // Bramble was asked and Heather befriended, which were the only two suggested, so the list
    // must show its empty state.
    EXPECT_TRUE(game().IsShown(kPanel + "tuijian_panel/empty_tip"));
    game().Click(kPanel + "tuijian_panel/change_btn");
    Answer();
    EXPECT_TRUE(game().IsShown(kPanel + "tuijian_panel/empty_tip")) << "the server suggests neither again";
}

TEST_F(Friends, AGiftGoesOnceAndCollectingPaysWhatWaits) {
    Open();
    game().Click(Row(mallow_) + "/gold_btn");
    Answer();
    EXPECT_EQ(Toast(), ScriptText("FriendPanel_026"));
    EXPECT_FALSE(game().IsShown(Row(mallow_) + "/gold_btn"));
    EXPECT_THAT(self::player->social_golds(), ElementsAre(mallow_));

    // Taken after the gift to Mallow, so the sums below measure the collecting alone.
    const int gold = self::player->gold();
    EXPECT_TRUE(game().IsShown(kPanel + "friend_panel/gift_btn/tip"));
    game().Click(kPanel + "friend_panel/gift_btn");
    EXPECT_EQ(game().Text(kPanel + "gift_panel/gift_view/" + std::to_string(juniper_) + "/name"), "Juniper");
    game().Click(kPanel + "gift_panel/get_gift_btn");
    Answer();
    game().Wait("GainPanel");
    EXPECT_EQ(self::player->gold(), gold + 5);
    EXPECT_FALSE(self::social_gold);

    // Takes the window of gains out of the way before the friends screen is pressed again.
    GUIRoot::HideGUI("GainPanel", true);
    game().Click(kPanel + "friend_panel/gift_btn");
    EXPECT_TRUE(game().IsShown(kPanel + "gift_panel/empty_tip"));
    game().Click(kPanel + "gift_panel/get_gift_btn");
    // With nothing waiting, the press must not even ask the server, so no mask appears, and the
    // gold stays at the one payment of 5.
    EXPECT_FALSE(game().IsShown("MaskPanel"));
    EXPECT_EQ(self::player->gold(), gold + 5);
}

// The gift belongs to the friend whose button was pressed, not to whoever the row shows when the
// answer comes. The replies are held back so that a push can reorder the list in between.
TEST_F(Friends, AGiftIsBookedForItsFriendEvenIfAPushRedrawsTheListBeforeTheAnswer) {
    Open();
    // Index 1 holds the first player's row, as in the test of reordering below. The row's name is
    // its guid, so the test works with either friend in front.
    const uint64_t given = std::stoull(game().Find(kPanel + "social_view")->children().at(1)->name());
    const uint64_t other = given == mallow_ ? juniper_ : mallow_;
    // Has to come before the click, or the answer might arrive ahead of the push and the case
    // would not arise.
    game().application().server().HoldReplies(true);
    game().Click(Row(given) + "/gold_btn");
    // The other friend comes online and moves ahead, so the row that was clicked now shows them.
    Push<smsg_social_stat>(SMSG_SOCIAL_STAT, fmt::format("target_guid: {} stat: 2", other));
    game().application().server().HoldReplies(false);
    Answer();
    // If the guid were read from the clicked row only now, the gift would be booked for the other
    // friend, who would lose the button in place of the one given to.
    EXPECT_THAT(self::player->social_golds(), ElementsAre(given));
    EXPECT_FALSE(game().IsShown(Row(given) + "/gold_btn"));
    EXPECT_TRUE(game().IsShown(Row(other) + "/gold_btn"));
}

TEST_F(Friends, ABlockedFriendMovesToTheBlackListUntilUnblocked) {
    Open();
    kez::player_t player;
    player.set_guid(mallow_);
    // Blocking goes by the guid alone; no other field of the record is filled in.
    FriendPanel::AddPlayerBlack(player);
    Answer();
    EXPECT_FALSE(game().IsShown(Row(mallow_)));
    EXPECT_EQ(self::social_type(mallow_), self::kBlackList);

    game().Click(kPanel + "left_panel/black_btn");
    Answer();
    game().Click(Row(mallow_));
    game().Click(kPanel + "black_panel/black_del");
    game().Click("SelectPanel/double_panel/yes");
    Answer();
    EXPECT_FALSE(game().IsShown(Row(mallow_)));
    EXPECT_TRUE(game().IsShown(kPanel + "empty_panel"));
    // Zero means that the player is on neither list: unblocking doesn't make Mallow a friend
    // again.
    EXPECT_EQ(self::social_type(mallow_), 0);

    game().Click(kPanel + "black_panel/clear_btn");
    EXPECT_EQ(game().Text("SelectPanel/des"), ScriptText("FriendPanel_021"));
}

TEST_F(Friends, PushesFromTheServerReorderTheOpenList) {
    Open();
    // Mallow is now the one friend online, so she moves to the first place and the count reads 1
    // of 2. Her removal below leaves Juniper, who is offline, and the count reads 0 of 1.
    Push<smsg_social_stat>(SMSG_SOCIAL_STAT, fmt::format("target_guid: {} stat: 2 name: 'Juniper'", mallow_));
    EXPECT_EQ(game().Text(Row(mallow_) + "/state"), ScriptText("FriendPanel_001"));
    EXPECT_EQ(game().Find(kPanel + "social_view")->children().at(1)->name(), std::to_string(mallow_));
    EXPECT_THAT(game().Text(kPanel + "friend_panel/num"), HasSubstr("1 / 2"));

    Push<smsg_social_delete>(SMSG_SOCIAL_DELETE, fmt::format("target_guid: {}", mallow_));
    EXPECT_FALSE(game().IsShown(Row(mallow_)));
    EXPECT_THAT(game().Text(kPanel + "friend_panel/num"), HasSubstr("0 / 1"));

    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Wait("HallPanel");
    EXPECT_FALSE(GUIRoot::HasGUI("FriendPanel"));
}

TEST_F(Friends, AFriendsPortraitOpensTheirProfileAndBackComesHere) {
    Open();
    // The portrait within a row is named by the guid as well, hence the guid at both ends of the
    // path.
    game().Click(Row(juniper_) + "/avatar_root/social_res/" + std::to_string(juniper_));
    game().Wait("ZonePanel/home_panel/other_panel");
    EXPECT_THAT(game().Text("ZonePanel/home_panel/data_panel/name"), HasSubstr("Juniper"));
    // The profile remembers where it was opened from, and that is what takes the back button to
    // the friends screen and not to the hall.
    EXPECT_EQ(ZonePanel::Instance->open_mode(), ZonePanel::kFromFriends);
    EXPECT_FALSE(game().IsShown("ZonePanel/home_panel/other_panel/friend_btn")) << "already a friend";
    game().Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game().Wait(kPanel + "friend_panel");
    EXPECT_FALSE(GUIRoot::HasGUI("ZonePanel"));
}

TEST_F(Friends, ABlockedPlayersProfileOffersBlockingAgainOnceARequestFromItIsAccepted) {
    const uint64_t bramble = scene_->AddPlayer("Bramble");
    scene_->Block(me_, bramble);
    // The client's own black list has to agree with the scene, or the profile would not treat
    // Bramble as blocked.
    self::black_guids = {bramble};
    auto shown = std::make_shared<kez::player_t>();
    shown->set_guid(bramble);
    shown->set_name("Bramble");
    GUIRoot::ShowGUI("ZonePanel", {shown, self::BattleHistory{}, int{ZonePanel::kFromHall}});
    const std::string buttons = "ZonePanel/home_panel/other_panel/";
    game().Wait(buttons + "friend_btn");
    // The button is hidden while the player is blocked. It must come back once asking for
    // friendship has lifted the block, without the profile being opened again.
    EXPECT_FALSE(game().IsShown(buttons + "black_btn"));

    game().Click(buttons + "friend_btn");
    game().Click("NoticePanel/verify_panel/ok");
    Answer();
    EXPECT_EQ(self::social_type(bramble), 0) << "asking takes him off the black list";
    EXPECT_TRUE(game().IsShown(buttons + "black_btn"));
}

TEST_F(Friends, TheBackBarShowsTheCupAlone) {
    Open();
    const std::string account = "BackPanel/Anchor_top_left/account_info/";
    EXPECT_TRUE(game().IsShown(account + "cup_btn"));
    EXPECT_FALSE(game().IsShown(account + "lv"));
    EXPECT_FALSE(game().IsShown(account + "exp"));
}

TEST_F(Friends, RowsStandAPitchApartFromTheirFirstPlaceAndWholeInTheList) {
    Open();
    std::vector<Ref<Object>> rows;
    for (const Ref<Object>& row : game().Find(kPanel + "social_view")->children()) {
        if (row->active()) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 2u);
    for (size_t k = 0; k < rows.size(); ++k) {
        const Object& row = *rows[k];
        // The first row is at y 138 and the second at 138 - 102 = 36, in the view's own space.
        EXPECT_EQ(row.local_position(), Vec3(-233, 138 - 102 * static_cast<float>(k), 0)) << k;
        EXPECT_EQ(row.Child("avatar_root").local_position(), Vec3(50, 0, 0)) << k;
        EXPECT_TRUE(Within(Row(GuidOf(row)), kPanel + "social_view")) << k;
        // Where the badge goes beside the portrait is the row's own: anywhere nearer would cover the
        // portrait or the name.
        const engine::ui::Rect badge = Area(row.Child("cup_root").child(0));
        EXPECT_TRUE(Apart(badge, Area(row.Child("avatar_root").child(0)))) << k;
        EXPECT_TRUE(Apart(badge, Area(row.Child("name")))) << k;
        // Nor does the portrait's gender mark cover the cup.
        const Ref<Object> gender = row.Child("avatar_root").FindDescendant("sex");
        // Asserted and not merely expected, because the next line dereferences the mark.
        ASSERT_TRUE(gender && gender->active()) << k;
        EXPECT_TRUE(Apart(Area(*gender), Area(*row.Child("cup_root").FindDescendant("cup_icon")))) << k;
    }
}

/// The rows of a list of the overlays: their places, and each one's portrait and badge.
struct OverlayRows {
    // Measured in the view's space, while the two below are measured in the row's.
    Vec3 first;
    Vec3 portrait;
    Vec3 badge;
};

// Checks the active rows against one first place and a pitch of 125: with the first at y 120 the
// second is at -5. A failed ASSERT leaves only this helper, so the calling test goes on with the
// next overlay.
void ExpectRowsPlaced(const Object& view, const OverlayRows& places) {
    std::vector<Ref<Object>> rows;
    for (const Ref<Object>& row : view.children()) {
        if (row->active()) rows.push_back(row);
    }
    ASSERT_FALSE(rows.empty()) << view.name();
    for (size_t k = 0; k < rows.size(); ++k) {
        const Object& row = *rows[k];
        EXPECT_EQ(row.local_position(), places.first - Vec3(0, 125 * static_cast<float>(k), 0))
            << view.name();
        EXPECT_EQ(row.Child("avatar_root").local_position(), places.portrait) << view.name();
        EXPECT_EQ(row.Child("cup_root").local_position(), places.badge) << view.name();
        // A row taller than the pitch would run into its neighbour even with both in the right
        // place.
        EXPECT_LE(row.Get<engine::ui::Widget>().size().y, 125)
            << view.name() << ": rows a pitch apart stay apart";
    }
}

TEST_F(Friends, TheOverlaysRowsStandAPitchApartFromTheirFirstPlaceWithPortraitAndBadgeBeside) {
    const uint64_t bramble = scene_->AddPlayer("Bramble");
    const uint64_t thistle = scene_->AddPlayer("Thistle");
    scene_->AddPlayer("Heather");
    // A second gift gives the gift list two rows, so that its pitch is checked as well as its
    // first place. The message repeats SetUp's for the new gift.
    scene_->Gift(mallow_, me_, 5);
    Push<smsg_social_gold>(SMSG_SOCIAL_GOLD, "gold: 5");
    const std::string requests = OpenRequests({{bramble, "hello"}, {thistle, "hi"}});
    ExpectRowsPlaced(*game().Find(requests), {{0, 115, 0}, {-325, 0, 0}, {-215, 0, 0}});
    game().Click(kPanel + "apply_panel/close_btn");

    game().Click(kPanel + "friend_panel/tuijian_btn");
    Answer();
    ExpectRowsPlaced(*game().Find(kPanel + "tuijian_panel/tuijian_view"),
                     {{0, 120, 0}, {-240, 0, 0}, {-130, -25, 0}});
    game().Click(kPanel + "tuijian_panel/close_btn");

    game().Click(kPanel + "friend_panel/search_btn");
    game().Type(kPanel + "search_panel/search_input", "Bramble");
    game().Click(kPanel + "search_panel/search_begin");
    Answer();
    ExpectRowsPlaced(*game().Find(kPanel + "search_panel/search_view"),
                     {{0, 50, 0}, {-240, 0, 0}, {-130, -25, 0}});
    game().Click(kPanel + "search_panel/close_btn");

    game().Click(kPanel + "friend_panel/gift_btn");
    ExpectRowsPlaced(*game().Find(kPanel + "gift_panel/gift_view"),
                     {{0, 120, 0}, {-240, 0, 0}, {-130, -25, 0}});
}

TEST_F(Friends, TheColumnStaysReadableAndEveryPartKeepsItsMarginAtEveryAspect) {
    // Margins and sizes are in interface units, not in pixels of the window.
    constexpr float kLeastMargin = 24;
    constexpr float kSmallestReadable = 26;
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1600, 720}}) {
        // The size is set before the launch, and the game is started anew for each one: 16:9, 4:3
        // and 20:9.
        options_.width = width;
        options_.height = height;
        LaunchToHall().WaitGone("MessagePanel");
        Open();
        game().Click(Row(juniper_));
        game().Click(kPanel + "chat_panel/express_btn");
        // The interface is centred on the origin, so its edges lie half its size to either side.
        // Measuring from them keeps the margins comparable between windows.
        const engine::ui::Rect screen = engine::ui::Rect::Around({0, 0}, engine::ui::Root::size());
        const engine::ui::Rect list = Area(*game().Find(kPanel + "list_back"));
        const engine::ui::Rect chat = Area(*game().Find(kPanel + "chat_panel/back"));
        const engine::ui::Rect strip = Area(*game().Find(kPanel + "express_panel/bg"));
        // A copy of the children, so adding the friend tab's buttons to it leaves the panel itself
        // alone. Both panels' buttons form one column on screen and are held to the same limits.
        std::vector<Ref<Object>> column = game().Find(kPanel + "left_panel")->children();
        for (const Ref<Object>& button : game().Find(kPanel + "friend_panel")->children()) {
            // "num" is the count of friends and not a button of the column.
            if (button->name() != "num") column.push_back(button);
        }
        for (const Ref<Object>& button : column) {
            if (!button->active()) continue;
            EXPECT_GE(Area(*button).min.x - screen.min.x, kLeastMargin) << button->name() << ", " << width;
            EXPECT_GE(list.min.x - Area(*button).max.x, 8) << button->name() << ", " << width;
            const auto& label = button->Get<Label>("Label");
            EXPECT_GE(label.printed_font_size(), kSmallestReadable) << label.text() << ", " << width;
        }
        EXPECT_GE(chat.min.x - list.max.x, 8) << width;
        EXPECT_GE(screen.max.x - chat.max.x, kLeastMargin) << width;
        EXPECT_GE(screen.max.x - strip.max.x, kLeastMargin) << width;
    }
}

}  // namespace
}  // namespace test
