/*
 * Plays the mailbox through the real screens against the local server, and checks the rows, the
 * open mail and the count in self::post_num together. Most tests put mail into the server's store
 * first, then open the panel, find a row by its title and wait for the answer after each request.
 * Titles act as keys, so mails that are listed together need different ones. One test instead
 * hands its mails straight to the panel and pushes the server's message itself, to control exactly
 * what is already counted.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <tuple>

#include "engine/ui/sprite.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/social/mail_panel.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/proto/mail.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/prelude.h"
#include "game/shell/server_clock.h"
#include "game/shell/time_util.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/server_push.h"
#include "tests/driver/social_scene.h"

namespace test {
namespace {

using namespace game;
using testing::ElementsAre;
using testing::HasSubstr;

// The trailing slash lets a row's name be added directly.
const std::string kRows = "MailPanel/mail_panel/mail_view/content/";
const std::string kDetail = "MailPanel/detail_panel/";
const std::string kBack = "BackPanel/Anchor_top_left/top_left_panel/back_btn";
// Milliseconds: 7 * 24 * 60 * 60 * 1000.
constexpr uint64_t kWeek = 604800000;

kez::post_t Mail(const std::string& title, bool attached) {
    kez::post_t mail;
    mail.set_title(title);
    mail.set_text("text of " + title);
    mail.set_sender_name("Glimmock");
    if (attached) {
        // An attachment is spread over four parallel lists, so each one must add exactly one entry
        // to all four. This one is 10 gold.
        mail.add_type(kRewardResource);
        mail.add_value1(kResourceGold);
        mail.add_value2(10);
        mail.add_value3(0);
    }
    return mail;
}

class Mailbox : public GameTest {
protected:
    void SetUp() override { LaunchToHall().WaitGone("MessagePanel"); }

    // The mask has to go before the rows are read, since the list may still be on its way from the
    // server.
    void Open() {
        game().Click(InHall(hall_button::kMail));
        game().Wait("MailPanel/mail_panel");
        game().WaitGone("MaskPanel");
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        // Rows that are switched off are passed over, so only mail on show is listed, from top to
        // bottom.
        for (const Ref<Object>& row : game().Find(kRows)->children()) {
            if (row->active()) titles.push_back(row->Get<Label>("title").text());
        }
        return titles;
    }
    // Answers the path of the first visible row with this title and throws when there is none, so
    // a missing mail fails by name. The tests look a row up anew for each click.
    std::string RowOf(const std::string& title) {
        for (const Ref<Object>& row : game().Find(kRows)->children()) {
            if (row->active() && row->Get<Label>("title").text() == title) return kRows + row->name();
        }
        throw DriverError("no mail " + title);
    }
    void Answer() { game().WaitGone("MaskPanel"); }
    // Each sprite with the gold button's picture adds one, so the result is a count and not just a
    // yes or no.
    int GoldButtons() {
        int gold = 0;
        for (const Ref<engine::ui::Sprite>& sprite :
             game().Find("MailPanel")->GetComponentsInChildren<engine::ui::Sprite>())
            gold += sprite->sprite_name() == "b1_yellow";
        return gold;
    }
};

TEST_F(Mailbox, TheWelcomePaysOnceAndCanThenBeDeleted) {
    EXPECT_EQ(self::post_num, 1);
    Open();
    ASSERT_EQ(Titles().size(), 1u);
    EXPECT_FALSE(game().IsShown("MailPanel/detail_panel"));
    game().Click(kRows + game().Find(kRows)->children().back()->name());
    Answer();
    EXPECT_EQ(game().Text(kDetail + "form/form_label"), "Glimmock");
    EXPECT_EQ(game().Text(kDetail + "title"), "Welcome!");
    EXPECT_THAT(game().Text(kDetail + "desc"), testing::StartsWith("Welcome to the snowfield!"));
    // Sent a moment ago: under a minute of the week has gone.
    EXPECT_EQ(game().Text(kDetail + "limit_time"), TimeUtil::count_time_day(kWeek - 1, 3));
    EXPECT_TRUE(game().IsShown(kDetail + "get_btn"));
    EXPECT_EQ(GoldButtons(), 1) << "the screen's one main action";
    // Opening a mail with a reward does not count it off; the count drops to 0 only once the
    // reward is collected below.
    EXPECT_EQ(self::post_num, 1);

    const int gold = self::player->gold();
    game().Click(kDetail + "get_btn");
    Answer();
    game().Wait("GainPanel");
    EXPECT_EQ(self::player->gold(), gold + 200);
    EXPECT_EQ(self::post_num, 0);
    // The pop-up is taken away so that it does not lie over the buttons used next.
    GUIRoot::HideGUI("GainPanel", true);
    EXPECT_TRUE(game().IsShown(kDetail + "del_btn"));
    EXPECT_TRUE(game().IsShown(kDetail + "reward_root"));

    // The one reward is already collected, so collecting all must leave the gold at 200 above the
    // start.
    game().Click("MailPanel/mail_panel/get_all_btn");
    game().Click("SelectPanel/double_panel/yes");
    Answer();
    EXPECT_EQ(self::player->gold(), gold + 200);
    EXPECT_FALSE(game().IsShown("MailPanel/detail_panel"));

    // Collecting all has closed the open mail, so it is chosen again before it can be deleted.
    game().Click(kRows + game().Find(kRows)->children().back()->name());
    game().Click(kDetail + "del_btn");
    Answer();
    EXPECT_TRUE(Titles().empty());
    EXPECT_TRUE(game().IsShown("MailPanel/empty_panel"));
    EXPECT_FALSE(game().IsShown("MailPanel/detail_panel"));
    // With no mail left, deleting all ends in a toast.
    game().Click("MailPanel/mail_panel/del_all_btn");
    game().Click("SelectPanel/double_panel/yes");
    EXPECT_EQ(Toast(), ScriptText("MailPanel_001"));
}

// The server greets a player who plays in Chinese in Chinese alone.
TEST_F(GameTest, TheWelcomeMailSpeaksTheLanguageOfTheGame) {
    // The language must be set before the first launch. That is why this test uses GameTest
    // directly: the SetUp of Mailbox would already have launched.
    options_.language = 0;
    LaunchToHall().WaitGone("MessagePanel");
    game().Click(InHall(hall_button::kMail));
    game().Wait("MailPanel/mail_panel");
    game().WaitGone("MaskPanel");
    game().Click(kRows + game().Find(kRows)->children().back()->name());
    game().WaitGone("MaskPanel");
    EXPECT_EQ(game().Text(kDetail + "title"), "欢迎！");
    EXPECT_EQ(game().Text(kDetail + "desc"), "欢迎来到雪原！送你一点见面礼。");
}

TEST_F(Mailbox, UncollectedMailComesFirstAndReadingPlainMailCountsItOnce) {
    SocialScene scene(game().application().server());
    scene.ClearMail(self::player->guid());
    for (const auto& [title, attached] : {std::pair("1", true), std::pair("2", false), std::pair("3", true),
                                          std::pair("4", false), std::pair("5", true)}) {
        scene.Mail(self::player->guid(), Mail(title, attached));
    }
    // The mails were put into the server's store directly, so the client's count is set by hand to
    // match the five.
    self::post_num = 5;
    Open();
    // The three mails with rewards come before the two plain ones.
    EXPECT_THAT(Titles(), ElementsAre("3", "1", "5", "4", "2"));

    game().Click(RowOf("2"));
    Answer();
    EXPECT_EQ(self::post_num, 4);
    EXPECT_TRUE(game().IsShown(RowOf("2") + "/mask"));
    game().Click(RowOf("4"));
    Answer();
    // Mail 2 has been read already: the click sends no request, so no mask appears and the count
    // stays at 3 after 5 - 1 - 1.
    game().Click(RowOf("2"));
    EXPECT_FALSE(game().IsShown("MaskPanel"));
    EXPECT_EQ(self::post_num, 3);

    // Reading a mail with a reward leaves the count at 3. Collecting all then takes off the three
    // that are left.
    game().Click(RowOf("3"));
    Answer();
    EXPECT_EQ(self::post_num, 3);
    game().Click("MailPanel/mail_panel/get_all_btn");
    game().Click("SelectPanel/double_panel/yes");
    Answer();
    EXPECT_EQ(self::post_num, 0);
    GUIRoot::HideGUI("GainPanel", true);
    game().Click("MailPanel/mail_panel/del_all_btn");
    game().Click("SelectPanel/double_panel/yes");
    Answer();
    EXPECT_TRUE(Titles().empty());
}

/// Each attachment of the chosen mail: its detail key, and its count or "hidden".
std::vector<std::string> Attachments(const Object& root) {
    std::vector<std::string> shown;
    for (const Ref<Object>& icon : root.children()) {
        // Icons left over from a longer mail stay in the root, switched off, and are skipped.
        if (!icon->active()) continue;
        const Object& count = icon->Child("num");
        shown.push_back(icon->child(0).name() + " " +
                        (count.active() ? count.Get<Label>().text() : "hidden"));
    }
    return shown;
}

/// Mails the player the "gifts" of 10 gold, 30 of a head frame and a role that they lack, and "coins" of 10
/// gold; answers the role.
int MailGiftsAndCoins(SocialScene& scene) {
    int role = 0;
    // A role counts only if the player lacks it and it has a reward row. The loop does not stop at
    // the first, so the last match is used, and 0 means that none was found.
    for (const auto& [id, row] : Config::t_roles) {
        if (!self::get_role_id(id) && Config::get_t_reward(kRewardRole, id)) role = id;
    }
    EXPECT_NE(role, 0) << "a role the newcomer lacks";
    scene.ClearMail(self::player->guid());
    // Mail has already attached 10 gold, so the frame and the role added below are the second and
    // third attachments.
    kez::post_t gifts = Mail("gifts", true);
    for (const auto& [type, id, count] :
         {std::tuple(kRewardHeadFrame, 2, 30), std::tuple(kRewardRole, role, 1)}) {
        gifts.add_type(type);
        gifts.add_value1(id);
        gifts.add_value2(count);
        gifts.add_value3(0);
    }
    scene.Mail(self::player->guid(), gifts);
    scene.Mail(self::player->guid(), Mail("coins", true));
    return role;
}

TEST_F(Mailbox, EveryAttachmentShowsItsCountAndTheIconsServeOneMailAfterAnother) {
    SocialScene scene(game().application().server());
    const int role = MailGiftsAndCoins(scene);
    Open();
    const Object& root = *game().Find(kDetail + "reward_root");
    game().Click(RowOf("gifts"));
    Answer();
    EXPECT_THAT(Attachments(root), ElementsAre(DetailKey(kRewardResource, kResourceGold) + " 10",
                                               DetailKey(kRewardHeadFrame, 2) + " 30",
                                               DetailKey(kRewardRole, role) + " hidden"));
    // The icons are noted after the longer mail, which needs three. The mail of coins must keep
    // the same three objects and show just one of them.
    const std::vector<Ref<Object>> icons = root.children();
    game().Click(RowOf("coins"));
    Answer();
    EXPECT_EQ(root.children(), icons);
    EXPECT_THAT(Attachments(root), ElementsAre(DetailKey(kRewardResource, kResourceGold) + " 10"));
    game().Click(RowOf("gifts"));
    game().Click(kDetail + "get_btn");
    Answer();
    EXPECT_EQ(root.children(), icons);
}

TEST_F(Mailbox, AMailOfRewardsAndARoleShowsBothPopUps) {
    SocialScene scene(game().application().server());
    MailGiftsAndCoins(scene);
    Open();
    game().Click(RowOf("gifts"));
    Answer();
    game().Click(kDetail + "get_btn");
    Answer();
    EXPECT_TRUE(GUIRoot::HasGUI("GainPanel"));
    EXPECT_TRUE(GUIRoot::HasGUI("RoleGetPanel"));
}

TEST_F(Mailbox, CollectingAllCountsOffOnlyTheMailThatWasStillCounted) {
    // Plain mail that its server left uncollected, already counted off when it was read.
    kez::post_t read_plain = Mail("read plain", false);
    read_plain.set_guid(901);
    read_plain.set_is_read(1);
    kez::post_t attached = Mail("attached", true);
    attached.set_guid(902);
    kez::post_t other = Mail("other", true);
    other.set_guid(903);
    // The mails get a fresh date because the panel drops mail whose week is over.
    for (kez::post_t* mail : {&read_plain, &attached, &other}) mail->set_send_date(ServerClock::now());
    // Only the two mails with rewards count; the plain one is marked as read.
    self::post_num = 2;
    GUIRoot::ShowGUI("MailPanel", {std::vector<kez::post_t>{read_plain, attached, other}});
    game().Wait("MailPanel/mail_panel");

    // The message names 901 and 902, but 901 was counted off earlier, so 2 becomes 1. Taking off
    // one for each guid would give 0.
    Push<protocol::game::smsg_post_get_all>(opclient_t::SMSG_POST_GET_ALL, "post_guids: 901 post_guids: 902");
    EXPECT_EQ(self::post_num, 1);
}

// However soon after the reward pop-up closes, the first press on Back leaves the mailbox.
TEST_F(Mailbox, BackLeavesAtTheFirstPressAfterTheRewardPopUpCloses) {
    SocialScene scene(game().application().server());
    for (const float wait : {0.0f, 0.5f, 1.0f, 1.5f}) {
        SCOPED_TRACE(fmt::format("pressed {} s after the pop-up closed", wait));
        // Collected mails stay in the list for the following rounds, so each round needs a title
        // of its own for RowOf to find the new one.
        const std::string title = fmt::format("coins after {}", wait);
        scene.Mail(self::player->guid(), Mail(title, true));
        Open();
        // Noted while the button is in plain view; the press after the pop-up goes to this pixel.
        const engine::Vec2 back = game().PixelOf(kBack);
        game().Click(RowOf(title));
        Answer();
        game().Click(kDetail + "get_btn");
        PressAfterRewards(back, wait);
        EXPECT_FALSE(game().IsShown("MailPanel/mail_panel"));
        game().Wait("HallPanel");
    }
}

TEST_F(Mailbox, MailLeavesWhenItsWeekIsOver) {
    Open();
    game().Click(kRows + game().Find(kRows)->children().back()->name());
    Answer();
    // Only the clock moves on, by a full week, so the mail sent before it has no time left.
    ServerClock::set_server_time(ServerClock::now() + kWeek);
    game().Click(kRows + game().Find(kRows)->children().back()->name());
    EXPECT_EQ(game().Text(kDetail + "limit_time"), "");
    // The list is not asked for again: within these 61 seconds the panel itself has to drop the
    // mail and close its details.
    game().StepSeconds(61);
    EXPECT_TRUE(Titles().empty());
    EXPECT_FALSE(game().IsShown("MailPanel/detail_panel"));
}

}  // namespace
}  // namespace test
