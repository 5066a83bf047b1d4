/*
 * Runs the client's links against a local server and breaks them in various ways. It checks when a
 * link comes back by itself, when the player gets a dialog, and that the waiting mask lifts
 * whenever nothing is left to wait for. GameTcp carries the lobby, while BattleTcp and
 * BattleStateTcp serve a battle together. RunUntil waits for a condition, and Step and RunTicks
 * advance the client by a set amount, which the tests of pace and countdown depend on.
 */
#include "game/data/self.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/net/message.h"
#include "game/net/network_manager.h"
#include "game/net/proto/battle_entry.pb.h"
#include "game/net/proto/login.pb.h"
#include "game/net/traffic_statistics.h"
#include "game/shell/platform_config.h"
#include "tests/game/flow/online/online_test.h"

namespace game {
namespace {

using enum GameState;
using enum opclient_t;

constexpr int kNoSuchPort = -1;  ///< Fails like an unknown host name, without asking a name server.

class LinksTest : public OnlineTest {
protected:
    void SetUp() override { SignIn(); }

    /// Drops the link after changing the stored player, and waits for the change to arrive.
    void DropAndExpectReload() {
        // One more than the client holds, so this value can only arrive through a reload. The
        // change has to be stored before the link drops, or the reload could fetch the old amount.
        const int gold = self::player->gold() + 1;
        server_->EditPlayer(self::player->guid(), [&](kez::player_t& player) { player.set_gold(gold); });
        server_->DropConnections();
        RunUntil([&] { return self::player->gold() == gold; });
        EXPECT_FALSE(IsShown("MaskPanel"));
    }

    void EnterBattle() {
        // The seat carries two addresses, one for each battle link. The subscription is a local
        // object and has to live until the battle has been entered, hence the wait inside this
        // method.
        const Subscription seated = Message::register_net_handle(
            SMSG_SINGLE_BATTLE, {kForever, [](const protocol::game::smsg_single_battle& seat) {
                                     BattleStateTcp::Init(seat.tcp_ip(), seat.tcp_port());
                                     BattleTcp::Connect(seat.udp_ip(), seat.udp_port());
                                 }});
        GameTcp::Send(CMSG_SINGLE_BATTLE, {SMSG_SINGLE_BATTLE});
        RunUntil([] { return State::cur_state == ss_battle; });
    }

    // Tells whether the manager knows the link by name, which matters for a link that is still
    // being retried.
    static bool IsRegistered(const std::string& link) { return NetworkManager::Instance().Isconnect(link); }
};

TEST_F(LinksTest, ADroppedGameLinkReconnectsAndReloadsThePlayer) {
    const std::size_t roles = self::roles.size();
    // Dropped twice to show that the new link recovers just like the first. The number of roles
    // then proves that a reload replaces the lists and does not append to them.
    DropAndExpectReload();
    DropAndExpectReload();
    EXPECT_EQ(self::roles.size(), roles);
    EXPECT_FALSE(IsShown("SelectPanel"));
}

TEST_F(LinksTest, WhileTheServerIsAwayThePlayerIsOfferedARetry) {
    // A copy, since the server that owns the settings is destroyed next. Starting again with the
    // same ones lets the client find it.
    const localserver::Settings settings = server_->settings();
    server_.reset();
    RunUntil([] { return IsShown("SelectPanel"); });
    ASSERT_TRUE(Shows("SelectPanel", "GameTcp_004"));
    EXPECT_FALSE(IsShown("MaskPanel"));

    server_.emplace(settings);
    // A reload puts a new object in place of the player, so a different pointer means that the
    // data came again.
    const auto before = self::player;
    PressDialogButton();
    RunUntil([&] { return self::player != before; });
}

TEST_F(LinksTest, AnAddressThatDoesNotResolveEndsInADialogNotInAnEndlessMask) {
    BattleTcp::Connect("127.0.0.1", kNoSuchPort);
    Step(2);
    EXPECT_FALSE(IsShown("MaskPanel"));
    ASSERT_TRUE(Shows("SelectPanel", "BattleTcp_002"));
    PressDialogButton();

    GameTcp::Connect("127.0.0.1", kNoSuchPort);
    GameTcp::ReConnect();
    // The button starts another attempt, which fails in the same way and has to end in the same
    // dialog again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Step(2);
        EXPECT_FALSE(IsShown("MaskPanel"));
        ASSERT_TRUE(Shows("SelectPanel", "GameTcp_004"));
        PressDialogButton();
    }
}

TEST_F(LinksTest, AfterBeingSignedInElsewhereTheLinkStaysDownUntilAskedAndThenHealsAgain) {
    ReceiveError(ERROR_LOGIN_OTHER);
    ASSERT_TRUE(Shows("SelectPanel", "Message_006"));
    // No reconnect by itself here: the link returns only once the button is pressed. The drop at
    // the end shows that automatic recovery is back as well.
    EXPECT_FALSE(GameTcp::Isconnect());
    PressDialogButton();
    RunUntil([] { return !IsShown("MaskPanel"); });
    DropAndExpectReload();
}

TEST_F(LinksTest, AWrongReconnectCodeSignsOut) {
    // Changes the client's copy only, so the code no longer matches the one the server knows.
    ++self::game_code;
    server_->DropConnections();
    RunUntil([] { return IsShown("SelectPanel"); });
    ASSERT_TRUE(Shows("SelectPanel", "Message_004"));
    PressDialogButton();
    Step(2);
    EXPECT_FALSE(GameTcp::Isconnect());

    // A request without a link gets the dialog at once, with no mask.
    GameTcp::Send(CMSG_CHECKDATA, {SMSG_CHECKDATA});
    EXPECT_FALSE(IsShown("MaskPanel")) << "without a link it would never lift";
    EXPECT_TRUE(Shows("SelectPanel", "Message_002"));
}

TEST_F(LinksTest, AWaitEndsByItsReplyByAnErrorOrOnTheTenthTick) {
    // The heartbeat gets no answer, which makes it the request to wait for in vain.
    const Subscription asks_again = Message::register_net_handle(
        SMSG_CHECKDATA, {kForever, [] { GameTcp::Send(CMSG_BEAT, {SMSG_BEAT}, "second"); }});
    GameTcp::Send(CMSG_CHECKDATA, {SMSG_CHECKDATA}, "first");
    RunUntil([] { return !Shows("MaskPanel", "first"); });
    EXPECT_TRUE(Shows("MaskPanel", "second"));

    // A reference to the running byte count; the next line copies its present value for
    // comparison.
    const auto& beat_bytes = BattleUtils::send_sockets[kGameLink][CMSG_BEAT];
    const auto bytes_before = beat_bytes;
    // Nine ticks are still within the wait, and the tenth ends it. The regular beat goes out twice
    // in those ten ticks at 8 bytes each, so 16 bytes show that the request was not repeated.
    RunTicks(9);
    EXPECT_TRUE(IsShown("MaskPanel"));
    RunTicks(1);
    EXPECT_FALSE(IsShown("MaskPanel"));
    ASSERT_TRUE(Shows("SelectPanel", "Message_002"));
    EXPECT_EQ(beat_bytes - bytes_before, 2 * 8);
    PressDialogButton();

    GameTcp::Send(CMSG_BEAT, {SMSG_BEAT});
    ReceiveError(ERROR_FENGHAO);
    EXPECT_FALSE(IsShown("MaskPanel"));
    // Goes past the tenth tick to show that the error also cancelled the countdown and no late
    // dialog appears.
    RunTicks(11);
    EXPECT_FALSE(IsShown("SelectPanel"));
}

TEST_F(LinksTest, BeatsAndDebugChecksKeepTheirPaceAndStopWithTheLink) {
    using Counts = std::pair<std::int64_t, std::int64_t>;  // beats, debug checks
    // A global switch: its old value is kept and put back at the end for the tests that follow.
    const bool debug = std::exchange(platform_config_common::m_debug, true);
    const auto& beats = BattleUtils::send_sockets[kGameLink][CMSG_BEAT];
    const auto& checks = BattleUtils::send_sockets[kGameLink][CMSG_CHECKDATA];
    // Copies the counts at this moment but reads the running ones by reference. Each message has 8
    // bytes, so the difference divided by 8 is the number sent.
    const auto sent = [&, beats_before = beats, checks_before = checks] {
        return Counts((beats - beats_before) / 8, (checks - checks_before) / 8);
    };

    // A beat on every fifth tick and a debug check on every second one make 2 and 5 in ten ticks.
    RunTicks(10);
    EXPECT_EQ(sent(), Counts(2, 5));

    const auto player = std::exchange(self::player, nullptr);
    RunTicks(10);
    EXPECT_EQ(sent(), Counts(4, 5)) << "no debug check without a player";
    self::player = player;

    GameTcp::Disconnect();
    Step(2);
    // The wait is set to 3 ticks and ten go by, yet the mask stays.
    Message::OnMask({SMSG_BEAT}, "waiting", 3);
    RunTicks(10);
    EXPECT_EQ(sent(), Counts(4, 5));
    EXPECT_TRUE(IsShown("MaskPanel")) << "the countdown should stand still without a link";
    platform_config_common::m_debug = debug;
}

TEST_F(LinksTest, AFailedStateLinkIsRetriedOnlyUntilThePlayerLeaves) {
    EnterBattle();
    // A failure, heard at the next frame, of a link that is then no longer registered.
    const auto fail = [] {
        // The failure is only reported here and takes effect in a later step, which leaves time to
        // act in between.
        NetworkManager::ReportFailure(kBattleStateLink);
        NetworkManager::Instance().Connect(kBattleStateLink, "127.0.0.1", kNoSuchPort);
    };
    fail();
    Step(2);
    EXPECT_TRUE(IsRegistered(kBattleStateLink));

    // Leaving the battle before the failure is heard must prevent the retry, or a link would come
    // back for a battle that is over.
    fail();
    BattleTcp::Disconnect2();
    Step(2);
    EXPECT_FALSE(IsRegistered(kBattleStateLink));
}

TEST_F(LinksTest, TheBattleLinkEntersTheBattleAndTheReasonForClosingItPicksTheDialog) {
    EnterBattle();
    EXPECT_FALSE(IsShown("MaskPanel"));
    EXPECT_TRUE(IsRegistered(kBattleStateLink));

    // Each way to close the battle link is paired with the dialog it must bring up; an empty key
    // means none.
    const std::pair<std::function<void()>, std::string> endings[] = {
        {BattleTcp::Disconnect2, ""},
        {BattleTcp::Disconnect3, "BattleTcp_008"},
        {[this] { server_->DropConnections(); }, "BattleTcp_006"},
        {[this] { ReceiveError(ERROR_LOGIN_OTHER); }, "BattleTcp_007"},
    };
    for (const auto& [end, key] : endings) {
        SCOPED_TRACE(key);
        // The previous ending closed the link. Connect without arguments opens it again with no
        // address given.
        if (!BattleTcp::Isconnect()) BattleTcp::Connect();
        RunUntil([] { return !IsShown("MaskPanel"); });
        end();
        RunUntil([] { return !BattleTcp::Isconnect(); });
        Step(2);
        // The state link must go down together with the battle link, whatever the reason.
        EXPECT_FALSE(IsRegistered(kBattleStateLink));
        ASSERT_EQ(IsShown("SelectPanel"), !key.empty());
        // Without a dialog there is no button to press and no return to the hall to check.
        if (key.empty()) continue;
        EXPECT_TRUE(Shows("SelectPanel", key));
        PressDialogButton();
        EXPECT_EQ(State::cur_state, ss_hall);
    }
}

}  // namespace
}  // namespace game
