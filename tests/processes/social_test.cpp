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
    void SetUp() override {
        server_.Start();
        ann_name_ = Launch(ann_, "ann");
        bob_name_ = Launch(bob_, "bob");
    }

    /// Returns the player's name.
    std::string Launch(std::optional<Process>& player, const std::string& token) {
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
        return output.substr(start, output.find('\n', start) - start);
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
    std::optional<Process> ann_, bob_;
    std::string ann_name_, bob_name_;
};

TEST_F(TwoFriends, BefriendGiveChatBlockBroadcastAndCollectMail) {
    EXPECT_EQ(Ask(*ann_, "search " + bob_name_), "asked " + bob_name_);
    EXPECT_EQ(Ask(*bob_, "accept"), "accepted");
    EXPECT_THAT(Ask(*ann_, "friends"), HasSubstr(bob_name_));
    EXPECT_THAT(Ask(*bob_, "friends"), HasSubstr(ann_name_));

    EXPECT_EQ(Ask(*ann_, "gift"), "1");
    EXPECT_EQ(Ask(*bob_, "collect"), "5");
    EXPECT_EQ(Ask(*bob_, "collect"), "5");

    Ask(*ann_, "say snowball at noon?");
    Ask(*ann_, "say 湖边见 🐧");
    bob_->WaitUntil("the lines", [&] { return Ask(*bob_, "unread") == "2"; });
    bob_.reset();
    Launch(bob_, "bob");
    EXPECT_EQ(Ask(*bob_, "unread"), "2");
    EXPECT_EQ(Ask(*bob_, "lines"), " |snowball at noon? |湖边见 🐧");
    Ask(*bob_, "say yes!");
    ann_->WaitUntil("the answer", [&] { return Ask(*ann_, "lines").ends_with("|yes!"); });

    EXPECT_EQ(Ask(*ann_, "block"), "1");
    EXPECT_THAT(Ask(*bob_, "friends"), Not(HasSubstr(ann_name_)));
    EXPECT_EQ(Ask(*ann_, "unread"), "0");

    const std::string mail = Ask(*ann_, "mail");
    const int first = std::stoi(mail), second = std::stoi(mail.substr(mail.find(' ')));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first);

    Ask(*ann_, "world hello, snowfield");
    EXPECT_EQ(Ask(*ann_, "horn hear me, everyone"), "1");
    bob_->WaitUntil("the horn",
                    [&] { return Ask(*bob_, "heard").find("|1:hear me, everyone") != std::string::npos; });
    EXPECT_THAT(Ask(*bob_, "heard"), HasSubstr("|0:hello, snowfield"));
}

}  // namespace
}  // namespace test
