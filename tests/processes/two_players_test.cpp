// The server and two clients, each a process of its own, with a bad network between them.

#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>

#include "localserver/settings.h"
#include "tests/engine/io/lossy/lossy_udp_proxy.h"
#include "tests/processes/support/server_process.h"

namespace test {
namespace {

using namespace std::chrono_literals;
using localserver::BattleSettings;
using testing::HasSubstr;

/// Short and quick enough for every run, yet slow enough for sanitized clients on a busy machine. With
/// GLIMMOCK_FULL_BATTLE set it is the real thing, which takes eight minutes.
BattleSettings BattleToPlay() {
    if (std::getenv("GLIMMOCK_FULL_BATTLE")) return {};
    return {.frames = 3600, .tick = 25ms};
}

class TwoPlayers : public testing::Test {
protected:
    void SetUp() override {
        server_.Start({"--public-battle-port", std::to_string(network_.port()), "--battle-frames",
                       std::to_string(battle_.frames), "--tick-ms", std::to_string(battle_.tick / 1ms)});
        Launch(ann_, "ann");
        Launch(bob_, "bob");
        for (Process* player : {&*ann_, &*bob_}) player->AwaitOutput("in the hall");
        for (Process* player : {&*ann_, &*bob_}) player->Send("s");
        for (Process* player : {&*ann_, &*bob_}) player->AwaitOutput("in the battle");
    }

    void Launch(std::optional<Process>& player, const std::string& token) {
        player.emplace("glimmock-bot", Process::Arguments{"--server-url", server_.url(), "--token", token,
                                                          "--data-dir", data_.path() + "/" + token});
    }

    void AwaitAgreement(int checksums) {
        bob_->WaitUntil("checksums to compare",
                        [&] { return server_.statistics().checksums_compared >= checksums; });
        ASSERT_EQ(server_.statistics().checksums_mismatched, 0) << server_.process().output();
    }

    void ExpectPlaysToTheEnd(Process& player) {
        const auto length = std::chrono::ceil<std::chrono::seconds>(battle_.frames * battle_.tick);
        ASSERT_EQ(player.AwaitExit(length + Process::kPatience), EXIT_SUCCESS) << player.output();
        const std::string output = player.output();
        for (const char* news : {"moved", "threw", "battles paid: 1\n"}) EXPECT_THAT(output, HasSubstr(news));
        // The finish notice cuts off the frames that a slow client has not played yet.
        const std::string end = "ended at frame ";
        EXPECT_GT(std::stoi(output.substr(output.find(end) + end.size())), battle_.frames * 0.9);
        std::cout << output << '\n';
    }

    const BattleSettings battle_ = BattleToPlay();
    const TempFolder data_;
    ServerProcess server_;
    LossyUdpProxy network_{server_.battle_port};
    std::optional<Process> ann_, bob_;
};

TEST_F(TwoPlayers, StayInStepThoughOneIsKilledAndRejoins) {
    for (const char* deed : {"moved", "threw", "picked a talent"}) bob_->AwaitOutput(deed);
    const int checkpoints = battle_.frames / battle_.checksum_period;
    AwaitAgreement(checkpoints / 6);

    bob_->Kill();
    const int compared_before = server_.statistics().checksums_compared;
    Launch(bob_, "bob");
    bob_->Send("r");

    ExpectPlaysToTheEnd(*ann_);
    ExpectPlaysToTheEnd(*bob_);
    EXPECT_THAT(ann_->output(), HasSubstr("picked a talent"));
    const localserver::Statistics statistics = server_.statistics();
    // The rejoining client replays the battle from its start, and so answers for every checkpoint anew.
    EXPECT_GE(statistics.checksums_compared - compared_before, checkpoints * 0.85);
    EXPECT_EQ(statistics.checksums_mismatched, 0) << server_.process().output();
    EXPECT_EQ(statistics.battles_finished, 1) << "they were to share one battle";
    EXPECT_GT(network_.dropped(), battle_.frames / 10);
    std::cout << statistics.checksums_compared << " checksums compared, " << network_.dropped()
              << " datagrams dropped\n";

    server_.process().Signal(SIGTERM);
    EXPECT_EQ(server_.process().AwaitExit(), EXIT_SUCCESS) << server_.process().output();
}

TEST_F(TwoPlayers, OnePointOfDifferenceIsNoticed) {
    AwaitAgreement(2);
    bob_->Send("c");
    server_.process().AwaitOutput("is out of step at frame");
    EXPECT_GT(server_.statistics().checksums_mismatched, 0);
}

}  // namespace
}  // namespace test
