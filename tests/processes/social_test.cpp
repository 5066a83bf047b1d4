// The server and two clients, each a process of its own, making friends, chatting and reading mail.

#include <gmock/gmock.h>

#include "tests/processes/support/server_process.h"

namespace test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class TwoFriends : public testing::Test {
protected:
    /// Who a bot has signed in as. Names are not unique, so a search picks its row by guid.
    struct Identity {
        std::string name, guid;
    };

    void SetUp() override {
        server_.Start();
        ann_ = Launch(ann_bot_, "ann");
        bob_ = Launch(bob_bot_, "bob");
    }

    Identity Launch(std::optional<Process>& player, const std::string& token) {
        player.emplace("glimmock-social-bot",
                       Process::Arguments{"--server-url", server_.url(), "--token", token, "--data-dir",
                                          data_.path() + "/" + token});
        const std::string greeting = "in the hall as ";
        player->AwaitOutput(greeting);
        player->WaitUntil("the name", [&] {
            const std::string output = player->output();
            return output.find('\n', output.find(greeting)) != std::string::npos;
        });
        const std::string output = player->output();
        const std::size_t start = output.find(greeting) + greeting.size();
        const std::size_t blank = output.rfind(' ', output.find('\n', start));
        return {output.substr(start, blank - start),
                output.substr(blank + 1, output.find('\n', start) - blank - 1)};
    }

    /// The answer to one order.
    static std::string Ask(Process& player, const std::string& order) {
        const std::size_t before = player.output().size();
        const std::string name = order.substr(0, order.find(' ')) + ": ";
        player.Send(order + "\n");
        std::string answer;
        player.WaitUntil(order, [&] {
            const std::string output = player.output().substr(before);
            const std::size_t start = output.find(name);
            if (start == std::string::npos || output.find('\n', start) == std::string::npos) return false;
            answer = output.substr(start + name.size(), output.find('\n', start) - start - name.size());
            return true;
        });
        return answer;
    }

    const TempFolder data_;
    ServerProcess server_;
    std::optional<Process> ann_bot_, bob_bot_;
    Identity ann_, bob_;
};

TEST_F(TwoFriends, BefriendGiveChatBlockBroadcastAndCollectMail) {
    EXPECT_EQ(Ask(*ann_bot_, "search " + bob_.name + " " + bob_.guid), "asked " + bob_.name);
    EXPECT_EQ(Ask(*bob_bot_, "accept"), "accepted");
    EXPECT_THAT(Ask(*ann_bot_, "friends"), HasSubstr(bob_.name));
    EXPECT_THAT(Ask(*bob_bot_, "friends"), HasSubstr(ann_.name));

    EXPECT_EQ(Ask(*ann_bot_, "gift"), "1");
    EXPECT_EQ(Ask(*bob_bot_, "collect"), "5");
    EXPECT_EQ(Ask(*bob_bot_, "collect"), "5");

    Ask(*ann_bot_, "say snowball at noon?");
    Ask(*ann_bot_, "say 湖边见 🐧");
    bob_bot_->WaitUntil("the lines", [&] { return Ask(*bob_bot_, "unread") == "2"; });
    bob_bot_.reset();
    Launch(bob_bot_, "bob");
    EXPECT_EQ(Ask(*bob_bot_, "unread"), "2");
    EXPECT_EQ(Ask(*bob_bot_, "lines"), " |snowball at noon? |湖边见 🐧");
    Ask(*bob_bot_, "say yes!");
    ann_bot_->WaitUntil("the answer", [&] { return Ask(*ann_bot_, "lines").ends_with("|yes!"); });

    EXPECT_EQ(Ask(*ann_bot_, "block"), "1");
    EXPECT_THAT(Ask(*bob_bot_, "friends"), Not(HasSubstr(ann_.name)));
    EXPECT_EQ(Ask(*ann_bot_, "unread"), "0");

    const std::string mail = Ask(*ann_bot_, "mail");
    const int first = std::stoi(mail), second = std::stoi(mail.substr(mail.find(' ')));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first);

    Ask(*ann_bot_, "world hello, snowfield");
    EXPECT_EQ(Ask(*ann_bot_, "horn hear me, everyone"), "1");
    bob_bot_->WaitUntil("the horn", [&] {
        return Ask(*bob_bot_, "heard").find("|1:hear me, everyone") != std::string::npos;
    });
    EXPECT_THAT(Ask(*bob_bot_, "heard"), HasSubstr("|0:hello, snowfield"));
}

}  // namespace
}  // namespace test
