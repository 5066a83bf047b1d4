// The server and two clients, each a process of its own, through a whole evening together: friends, a gift,
// private chat, a team formed by invitation and its battle over a bad network, mail and the boards.

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>

#include "tests/engine/io/lossy/lossy_udp_proxy.h"
#include "tests/processes/support/social_client.h"

namespace test {
namespace {

using testing::HasSubstr;

constexpr int kFrames = 1200;
// With 1200 frames this makes a battle of 30 seconds.
constexpr int kTickMs = 25;
constexpr int kGiftGold = 5;

/// As a client's "wallet" order answers.
std::string Wallet(const kez::player_t& player) {
    // CheckedWallet compares whole strings, so the wording, order and spacing must match the
    // client's answer exactly.
    return fmt::format("gold {} exp {} cup {} battles {}", player.gold(), player.exp(), player.cup(),
                       player.battle_num());
}

// Reads the number after the first blank and stops at the next: "gold 120 exp 3" gives 120.
int Gold(const std::string& wallet) { return std::stoi(wallet.substr(wallet.find(' ') + 1)); }

/// Cuts "ended at frame N; order A, B; paid P" into its parts.
struct BattleAnswer {
    explicit BattleAnswer(const std::string& answer) {
        // If the text is missing, npos + 8 wraps round to 7, which the check for less than 8 below
        // catches.
        const std::size_t order_at = answer.find("; order ") + 8;
        const std::size_t paid_at = answer.find("; paid ");
        if (!answer.starts_with("ended at frame ") || order_at < 8 || paid_at == std::string::npos)
            throw std::runtime_error("the battle ended otherwise: " + answer);
        // The opening words are 15 characters long, and stoi stops at the semicolon: "ended at
        // frame 1200; order A, B; paid 1" gives 1200.
        ended_at = std::stoi(answer.substr(15));
        order = answer.substr(order_at, paid_at - order_at);
        paid = std::stoi(answer.substr(paid_at + 7));
    }
    int ended_at;
    std::string order;
    int paid;
};

class TwoTogether : public testing::Test {
protected:
    void SetUp() override {
        // Clients are given the lossy proxy's port for the battle, while the HTTP address they get
        // is the server's own.
        server_.Start({"--public-battle-port", std::to_string(network_.port()), "--battle-frames",
                       std::to_string(kFrames), "--tick-ms", std::to_string(kTickMs)});
        ann_.emplace(server_, data_.path() + "/ann", "ann");
        bob_.emplace(server_, data_.path() + "/bob", "bob");
    }

    /// The client's balances, which must be the server's.
    std::string CheckedWallet(SocialClient& player) {
        // The client is asked first, and the database is read after its answer. A difference is
        // reported but does not stop the test.
        const std::string wallet = player.Ask("wallet");
        EXPECT_EQ(wallet, Wallet(server_.StoredPlayer(player.guid()))) << player.name();
        return wallet;
    }

    const TempFolder data_;
    ServerProcess server_;
    // Has to follow `server_`, whose battle port it takes. That port is chosen when `server_` is
    // constructed, so the proxy can exist before the server runs.
    LossyUdpProxy network_{server_.battle_port};
    std::optional<SocialClient> ann_, bob_;
};

TEST_F(TwoTogether, BefriendGiveChatTeamUpFightOverABadNetworkCollectMailAndShareTheBoard) {
    SocialClient& ann = *ann_;
    SocialClient& bob = *bob_;
    Befriend(ann, bob);

    const int bob_gold = Gold(CheckedWallet(bob));
    EXPECT_EQ(ann.Ask("gift"), "1");
    EXPECT_EQ(bob.Ask("collect"), std::to_string(bob_gold + kGiftGold));
    // Collecting again must leave the gold as it was: one gift pays once.
    EXPECT_EQ(bob.Ask("collect"), std::to_string(bob_gold + kGiftGold));
    CheckedWallet(bob);

    ann.Ask("say snowball by the pond?");
    // The line reaches bob in its own time, so he is asked again and again, each try being a full
    // order and answer.
    bob.process().WaitUntil("the line", [&] { return bob.Ask("unread") == "1"; });
    EXPECT_EQ(bob.Ask("lines"), " |snowball by the pond?");

    EXPECT_EQ(ann.Ask("team"), "formed");
    EXPECT_EQ(ann.Ask("invite " + bob.name()), "invited " + bob.name());
    EXPECT_EQ(bob.Ask("join"), "joined");
    for (SocialClient* player : {&ann, &bob}) {
        // Each client learns of the team separately, so each is polled until its own list names
        // both.
        player->process().WaitUntil("both in the team", [&] {
            const std::string members = player->Ask("members");
            return members.find(ann.name()) != std::string::npos &&
                   members.find(bob.name()) != std::string::npos;
        });
    }
    ann.Ask("teamsay hello team");
    bob.process().WaitUntil("the team's line", [&] { return bob.Ask("teamheard").ends_with("hello team"); });

    // Taken after the gift and before the battle, so that a later difference comes from the
    // battle.
    const std::string ann_before = CheckedWallet(ann), bob_before = CheckedWallet(bob);
    EXPECT_EQ(ann.Ask("start"), "started");
    // Both are told before either answer is awaited. Ask would block until ann's battle was over,
    // with bob not yet in it.
    for (SocialClient* player : {&ann, &bob}) player->Tell("fight");
    const auto length = std::chrono::seconds(kFrames * kTickMs / 1000);
    const BattleAnswer ann_battle(ann.Answer(length + Process::kPatience));
    // Nothing is lost by waiting for ann first: bob's answer is sought from the point where he was
    // told.
    const BattleAnswer bob_battle(bob.Answer(length + Process::kPatience));
    EXPECT_EQ(ann_battle.order, bob_battle.order);
    for (const BattleAnswer* battle : {&ann_battle, &bob_battle}) {
        EXPECT_EQ(battle->paid, 1);
        // A slow client plays the frames released before the end first.
        EXPECT_EQ(battle->ended_at, kFrames);
        EXPECT_THAT(battle->order, HasSubstr(ann.name()));
        EXPECT_THAT(battle->order, HasSubstr(bob.name()));
    }
    const localserver::Statistics statistics = server_.statistics();
    // Without this, zero mismatches could simply mean that nothing was compared.
    EXPECT_GT(statistics.checksums_compared, 0);
    EXPECT_EQ(statistics.checksums_mismatched, 0) << server_.process().output();
    EXPECT_EQ(statistics.battles_finished, 1);
    // Shows that the network really was bad during this run.
    EXPECT_GT(network_.dropped(), 0);
    std::cout << statistics.checksums_compared << " checksums compared, " << network_.dropped()
              << " datagrams dropped; the result: " << ann_battle.order << '\n';

    const std::string ann_after = CheckedWallet(ann), bob_after = CheckedWallet(bob);
    EXPECT_NE(ann_after, ann_before);
    EXPECT_NE(bob_after, bob_before);
    // The data folder is new, so this is each player's first battle.
    EXPECT_THAT(ann_after, testing::EndsWith("battles 1"));
    EXPECT_THAT(bob_after, testing::EndsWith("battles 1"));

    const std::string mail = ann.Ask("mail");
    // The answer holds two numbers parted by a blank, and stoi skips the blank that the second
    // part starts with.
    const int first = std::stoi(mail), all = std::stoi(mail.substr(mail.find(' ')));
    // The first number must exceed the gold held after the battle, so the mail paid something; the
    // second must equal it, so nothing further was left to collect.
    EXPECT_GT(first, Gold(ann_after));
    EXPECT_EQ(all, first) << "there was one mail";
    // The balance with the mail paid, for comparison after the restart. Bob collects no mail, so
    // his balance after the battle serves.
    const std::string ann_paid = CheckedWallet(ann);

    for (SocialClient* player : {&ann, &bob}) {
        const std::string board = player->Ask("board");
        EXPECT_THAT(board, HasSubstr(ann.name()));
        EXPECT_THAT(board, HasSubstr(bob.name()));
    }

    // Starting again pays nothing a second time.
    ann.Restart();
    bob.Restart();
    EXPECT_EQ(CheckedWallet(ann), ann_paid);
    EXPECT_EQ(CheckedWallet(bob), bob_after);

    server_.process().Signal(SIGTERM);
    // A program killed by the signal would give minus its number, so success means the server
    // handled SIGTERM and exited by itself.
    EXPECT_EQ(server_.process().AwaitExit(), EXIT_SUCCESS) << server_.process().output();
}

}  // namespace
}  // namespace test
