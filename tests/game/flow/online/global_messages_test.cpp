/*
 * Feeds server messages to a signed-in client and checks what they do to the stored player, the
 * friend lists and the panels on screen. Most tests build a protobuf message, hand it to Receive
 * and compare fields of self::player afterwards. The random test queues raw bytes with
 * MessageManager instead, so that broken ones can be sent too. Hooks and player data are static
 * and outlive a single message, which is why tests set their own starting values.
 */
#include <array>
#include <utility>

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/login_panel.h"
#include "game/flow/server_hooks.h"
#include "game/net/message_manager.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/error.pb.h"
#include "game/net/proto/login.pb.h"
#include "game/net/proto/mail.pb.h"
#include "game/net/proto/reward.pb.h"
#include "game/net/proto/shop.pb.h"
#include "game/net/proto/social.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/server_clock.h"
#include "tests/game/flow/online/online_test.h"
#include "tests/support/random_message.h"

namespace game {
namespace {

using namespace protocol::game;
using enum opclient_t;
using testing::ElementsAre;

constexpr int kJewelPack = 1001, kMonthCard = 2001, kYearCard = 2002;

class GlobalMessagesTest : public OnlineTest {
protected:
    void SetUp() override { SignIn(); }

    // Looks the player up anew on each call, since signing in again may replace the object.
    static kez::player_t& player() { return *self::player; }

    // Plays the server's notice of a completed purchase; nothing is sent by the client.
    void Buy(int product) {
        smsg_recharge purchase;
        purchase.set_rid(product);
        Receive(SMSG_RECHARGE, purchase);
    }
};

TEST_F(GlobalMessagesTest, ErrorsShowTheServersWordsOursOrNothing) {
    // The three errors take different paths: the first shows no panel, the second shows the text
    // sent along, and the third ignores that text in favour of the client's own.
    ReceiveError(ERROR_ACCOUNT_PASSWORD, "unseen");
    EXPECT_FALSE(IsShown("MessagePanel"));
    ReceiveError(ERROR_SYSTEM, "Not today");
    EXPECT_TRUE(Shows("MessagePanel", "Not today"));
    ReceiveError(ERROR_SLOT_IS_EMPTY, "unseen");
    EXPECT_TRUE(Shows("MessagePanel", "ERROR_008"));
}

TEST_F(GlobalMessagesTest, BattleResultsAreBookedOnceEvenAfterARelaunch) {
    // Signing in a second time would reveal handlers that were registered twice: the gold would
    // then rise by 40 instead of 20.
    Leave();
    SignIn();
    // Starts as true so that false at the end proves the hook was called, and with an empty offer.
    bool offered = true;
    ServerHooks::offer_rejoin = [&](const auto& offer) { offered = offer.has_value(); };
    const int gold = player().gold();
    player().set_box_zd_num(2);

    smsg_battle_end result;
    result.set_gold(10);
    result.set_cup(3);
    result.mutable_battle_his()->set_rank(1);
    Receive(SMSG_BATTLE_END, result);
    // The same message is sent again with only the cup changed. Gold adds up, 10 + 10, but the cup
    // is a new total that replaces the old one, so 2 is expected and not 5.
    result.set_cup(2);
    Receive(SMSG_BATTLE_END, result);
    // The hook holds a reference to a local variable and must not outlive the test.
    ServerHooks::offer_rejoin = nullptr;

    EXPECT_EQ(player().gold(), gold + 20);
    EXPECT_EQ(player().battle_gold(), 20);
    EXPECT_EQ(player().battle_num(), 2);
    EXPECT_EQ(player().cup(), 2);
    // Two results take the counter from 2 to 3 only: it goes no higher.
    EXPECT_EQ(player().box_zd_num(), 3);
    EXPECT_FALSE(offered);
}

TEST_F(GlobalMessagesTest, PracticeGivesCupsAndExperienceToBeginnersOnly) {
    // The level doubles as the cup value, which shows whose result was taken: cup 2 and one point
    // of experience come from level 2, and nothing from level 3. The gold of both rounds counts, 5
    // + 5.
    for (const int level : {2, 3}) {
        player().set_level(level);
        smsg_offline_battle_end result;
        result.set_cup(level);
        result.set_exp(1);
        result.set_gold(5);
        Receive(SMSG_OFFLINE_BATTLE_END, result);
    }
    EXPECT_EQ(player().cup(), 2);
    EXPECT_EQ(player().exp(), 1);
    EXPECT_EQ(player().battle_gold(), 10);
}

TEST_F(GlobalMessagesTest, AYearCardPaysOutTheMonthCardAndAnOpenShopBooksForItself) {
    const int jewels = player().jewel();
    // Taken before the purchases, while the upper bound reads the clock after them, so the unknown
    // moment of booking lies in between. The second month card must not add another month.
    const uint64_t start = ServerClock::now();
    const uint64_t month = Config::get_t_recharge(kMonthCard)->value * kDayMs;
    Buy(kMonthCard);
    Buy(kMonthCard);
    EXPECT_GE(player().yue_time(), start + month);
    EXPECT_LE(player().yue_time(), ServerClock::now() + month);

    // The extra hour keeps more than two days on the card while the next purchase is handled. The
    // year card ends the month card and pays 20 jewels for what was left.
    player().set_yue_time(ServerClock::now() + 2 * kDayMs + kHourMs);
    Buy(kYearCard);
    EXPECT_EQ(player().yue_time(), 0u);
    EXPECT_GT(player().nian_time(), start + month);
    EXPECT_THAT(ArgumentsOf("GainPanel").Get<std::vector<Rds>>(0),
                ElementsAre(Rds{kRewardResource, kResourceJewel, 20}));

    Buy(kJewelPack);
    // With the shop open the message handler leaves the jewels to the panel, so only the first of
    // the two packs shows up in the sum below.
    GUIRoot::ShowGUI("ShopPanel");
    Buy(kJewelPack);
    EXPECT_EQ(player().jewel(), jewels + 20 + Config::get_t_recharge(kJewelPack)->value);
}

TEST_F(GlobalMessagesTest, ARechargeLetsTheFirstRechargeRewardWaitOnlyUntilItIsTaken) {
    // 0: never recharged, 1: the reward waits, 2: the reward was taken.
    for (const auto& [before, after] : {std::pair{0, 1}, {1, 1}, {2, 2}}) {
        player().set_first_recharge(before);
        Buy(kJewelPack);
        EXPECT_EQ(player().first_recharge(), after) << "from " << before;
    }
}

TEST_F(GlobalMessagesTest, AnIncompleteMessageChangesNothing) {
    // The encoded player covers all of its fields, so a message that fails halfway cannot leave a
    // change unnoticed, such as the 10 gold of the result without a record.
    const std::string before = Encode(player());
    smsg_battle_end no_record;
    no_record.set_gold(10);
    no_record.set_box_id(1);
    smsg_recharge short_lists;
    short_lists.set_rid(kYearCard);
    // One type without the matching values: the lists that describe the rewards differ in length.
    short_lists.add_types(kRewardResource);

    Receive(SMSG_BATTLE_END, no_record);
    Receive(SMSG_RECHARGE, short_lists);
    // No product has this id. The message after it lacks the social entry that it should carry.
    Buy(-1);
    Receive(SMSG_SOCIAL_ADD, smsg_social_add());
    // One exception for each of the four messages.
    expected_exceptions_ = 4;
    EXPECT_EQ(Encode(player()), before);
    EXPECT_THAT(self::friend_guids, testing::IsEmpty());
    EXPECT_FALSE(IsShown("MessagePanel"));
}

TEST_F(GlobalMessagesTest, ServerMessagesWithRandomContentsAreAppliedOrRefusedWithoutHarm) {
    // What the server may say whatever screen is open, each with the contract it carries.
    const std::pair<opclient_t, std::unique_ptr<google::protobuf::Message>> messages[] = {
        {SMSG_ERROR, std::make_unique<smsg_error>()},
        {SMSG_GM_COMMAND, std::make_unique<smsg_gm_command>()},
        {SMSG_LOGIN_PLAYER, std::make_unique<smsg_login_player>()},
        {SMSG_BATTLE_END, std::make_unique<smsg_battle_end>()},
        {SMSG_OFFLINE_BATTLE_END, std::make_unique<smsg_offline_battle_end>()},
        {SMSG_FENXIANG, std::make_unique<smsg_fenxiang_num>()},
        {SMSG_CHECKDATA, std::make_unique<smsg_checkdata>()},
        {SMSG_FENXIANG_NUM, std::make_unique<smsg_fenxiang_num>()},
        {SMSG_POST_NUM, std::make_unique<smsg_post_num>()},
        {SMSG_HAS_BATTLE, std::make_unique<smsg_single_battle>()},
        {SMSG_SOCIAL_ADD, std::make_unique<smsg_social_add>()},
        {SMSG_SOCIAL_GIFT_RECEIVE, std::make_unique<smsg_social_gift_receive>()},
        {SMSG_SOCIAL_APPLY_RECEIVE, std::make_unique<smsg_social_apply>()},
        {SMSG_SOCIAL_DATA, std::make_unique<smsg_social_data>()},
        {SMSG_SOCIAL_STAT, std::make_unique<smsg_social_stat>()},
        {SMSG_SOCIAL_DELETE, std::make_unique<smsg_social_delete>()},
        {SMSG_SOCIAL_BLACK, std::make_unique<smsg_social_add>()},
        {SMSG_SOCIAL_GOLD, std::make_unique<smsg_social_gold>()},
        {SMSG_RECHARGE, std::make_unique<smsg_recharge>()},
        {SMSG_NOTIFY_RESOURCE, std::make_unique<smsg_notify_resource>()},
    };
    // A fixed seed repeats the same messages on each run, so a failure can be reproduced.
    std::mt19937_64 random(11);
    for (int round = 0; round < 40; ++round) {
        for (const auto& [opcode, prototype] : messages) {
            // The entries serve only as prototypes: New makes an empty message of the same type,
            // which the caller owns.
            const std::unique_ptr<google::protobuf::Message> message(prototype->New());
            test::FillRandomly(*message, random);
            // A random id would hardly ever hit a real product, so about half of the purchases get
            // one that exists and reach the booking code.
            if (auto* purchase = dynamic_cast<smsg_recharge*>(message.get()); purchase && random() % 2) {
                purchase->set_rid(std::array{kJewelPack, kMonthCard, kYearCard}[random() % 3]);
            }
            std::string body = Encode(*message);
            // One message in four is shortened. The + 1 lets the length range from 0 to the full
            // size.
            if (random() % 4 == 0) body.resize(random() % (body.size() + 1));  // Cut anywhere.
            MessageManager::Instance().AddNetMessage({.opcode = opcode, .buffer = std::move(body)});
            Step(1, 0);
        }
    }

    // And the player that a sign-in loads.
    for (int round = 0; round < 20; ++round) {
        // Each round returns to the login state and opens a new attempt, because the load before
        // it may have moved the client on.
        State::ChangeState(GameState::ss_login);
        LoginPanel::Instance().BeginAttempt();
        smsg_login_player load;
        test::FillRandomly(load, random);
        MessageManager::Instance().AddNetMessage({.opcode = SMSG_LOGIN_PLAYER, .buffer = Encode(load)});
        Step(2, 0);
    }
    // How many messages are refused depends on the random contents, so whatever number was
    // reported is accepted. What counts is that the client survives and can sign in afterwards.
    expected_exceptions_ = engine::ReportedExceptionCount() - exceptions_before_;

    Leave();
    Launch();
    PressStart();
    EXPECT_EQ(State::cur_state, GameState::ss_hall) << "the client should still sign in";
}

TEST_F(GlobalMessagesTest, AFriendComesOffTheBlackListAndTakesUnreadLinesAlongWhenRemoved) {
    constexpr uint64_t kOther = 77;
    // Three of the five unread lines belong to this friend.
    SocialHooks::GetUnreadNum = [](uint64_t guid) { return guid == kOther ? 3 : 0; };
    self::black_guids = {kOther};
    self::unread_msg_num = 5;

    smsg_social_add added;
    added.mutable_social()->set_target_guid(kOther);
    added.mutable_social()->set_name("Wren");
    Receive(SMSG_SOCIAL_ADD, added);
    EXPECT_EQ(self::social_type(kOther), self::kFriendList);
    EXPECT_THAT(ArgumentsOf("MessagePanel").Text(0), testing::HasSubstr("Wren"));

    smsg_social_delete removed;
    removed.set_target_guid(kOther);
    Receive(SMSG_SOCIAL_DELETE, removed);
    // The repeated removal must not subtract the lines again: 5 - 3 leaves 2, not -1.
    Receive(SMSG_SOCIAL_DELETE, removed);
    EXPECT_EQ(self::social_type(kOther), 0);
    EXPECT_EQ(self::unread_msg_num, 2);
}

}  // namespace
}  // namespace game
