// The server and two clients, each a process of its own, making friends, chatting and reading mail.

#include <gmock/gmock.h>

#include "tests/processes/support/social_client.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

class TwoFriends : public testing::Test {
protected:
    void SetUp() override {
        server_.Start();
        ann_.emplace(server_, data_.path() + "/ann", "ann");
        bob_.emplace(server_, data_.path() + "/bob", "bob");
    }

    const TempFolder data_;
    ServerProcess server_;
    std::optional<SocialClient> ann_, bob_;
};

TEST_F(TwoFriends, BefriendGiveChatBlockBroadcastAndCollectMail) {
    SocialClient& ann = *ann_;
    SocialClient& bob = *bob_;
    Befriend(ann, bob);

    EXPECT_EQ(ann.Ask("gift"), "1");
    EXPECT_EQ(bob.Ask("collect"), "5");
    EXPECT_EQ(bob.Ask("collect"), "5");

    ann.Ask("say snowball at noon?");
    ann.Ask("say 湖边见 🐧");
    bob.process().WaitUntil("the lines", [&] { return bob.Ask("unread") == "2"; });
    bob.Restart();
    EXPECT_EQ(bob.Ask("unread"), "2");
    EXPECT_EQ(bob.Ask("lines"), " |snowball at noon? |湖边见 🐧");
    bob.Ask("say yes!");
    ann.process().WaitUntil("the answer", [&] { return ann.Ask("lines").ends_with("|yes!"); });

    EXPECT_EQ(ann.Ask("block"), "1");
    EXPECT_THAT(bob.Ask("friends"), Not(HasSubstr(ann.name())));
    EXPECT_EQ(ann.Ask("unread"), "0");

    const std::string mail = ann.Ask("mail");
    const int first = std::stoi(mail), second = std::stoi(mail.substr(mail.find(' ')));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first);

    ann.Ask("world hello, snowfield");
    EXPECT_EQ(ann.Ask("horn hear me, everyone"), "1");
    bob.process().WaitUntil(
        "the horn", [&] { return bob.Ask("heard").find("|1:hear me, everyone") != std::string::npos; });
    EXPECT_THAT(bob.Ask("heard"), HasSubstr("|0:hello, snowfield"));
}

}  // namespace
}  // namespace test
