// Two clients, each a process of its own, form one team and play its battle together against robots.

#include <gmock/gmock.h>

#include <cstdlib>

#include "tests/processes/support/server_process.h"

namespace test {
namespace {

using testing::HasSubstr;

// At 25 ms a tick, 30 seconds of battle.
constexpr int kFrames = 1200;

/// The line that follows `start` in the output.
std::string LineAfter(const std::string& output, const std::string& start) {
    // Takes the first match, and gives an empty string if there is none. A last line without its
    // line break is returned as far as it goes, since the length then exceeds what is left.
    const size_t found = output.find(start);
    if (found == std::string::npos) return "";
    const size_t from = found + start.size();
    return output.substr(from, output.find('\n', from) - from);
}

class TeamBattle : public testing::Test {
protected:
    void SetUp() override {
        server_.Start({"--battle-frames", std::to_string(kFrames), "--tick-ms", "25"});
        // Both are launched before either is awaited, so they start up side by side.
        Launch(ann_, "ann");
        Launch(bob_, "bob");
        for (Process* player : {&*ann_, &*bob_}) player->AwaitOutput("in the hall");
    }

    void Launch(std::optional<Process>& player, const std::string& token) {
        player.emplace("glimmock-bot", Process::Arguments{"--server-url", server_.url(), "--token", token,
                                                          "--data-dir", data_.path() + "/" + token});
    }

    const TempFolder data_;
    ServerProcess server_;
    // Declared last and so destroyed first: the clients end before the server and the folder they
    // use.
    std::optional<Process> ann_, bob_;
};

TEST_F(TeamBattle, InvitedFriendChatsAndFightsOnTheLeadersSide) {
    ann_->Send("t");
    // Each step waits for its news before the next key is sent, since an invitation needs the team
    // and joining needs the invitation.
    ann_->AwaitOutput("formed a team");
    ann_->Send("i");
    ann_->AwaitOutput("invited ");
    bob_->Send("a");
    bob_->AwaitOutput("joined a team");
    for (Process* player : {&*ann_, &*bob_}) player->AwaitOutput("team of 2: ");
    // Both clients must list the same members in the same order.
    EXPECT_EQ(LineAfter(ann_->output(), "team of 2: "), LineAfter(bob_->output(), "team of 2: "));

    ann_->Send("h");
    bob_->AwaitOutput("hello team");
    ann_->AwaitOutput("hello team");
    ann_->Send("g");
    for (Process* player : {&*ann_, &*bob_}) player->AwaitOutput("in camp ");
    EXPECT_EQ(LineAfter(ann_->output(), "in camp "), LineAfter(bob_->output(), "in camp "));

    for (Process* player : {&*ann_, &*bob_}) {
        // 1200 / 40 gives the battle's 30 seconds, and patience adds 120 for slow machines.
        ASSERT_EQ(player->AwaitExit(std::chrono::seconds(kFrames / 40) + Process::kPatience), EXIT_SUCCESS)
            << player->output();
        EXPECT_THAT(player->output(), HasSubstr("battles paid: 1\n"));
    }
    const std::string team = LineAfter(ann_->output(), "team of 2: ");
    const std::string order = LineAfter(ann_->output(), "result order: ");
    EXPECT_EQ(order, LineAfter(bob_->output(), "result order: "));
    // The team line reads like "A, B": the first name ends at the comma, the second starts two
    // characters after it.
    for (const std::string& name : {team.substr(0, team.find(',')), team.substr(team.find(", ") + 2)})
        EXPECT_THAT(order, HasSubstr(name));
}

}  // namespace
}  // namespace test
