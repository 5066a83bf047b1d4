/*
 * Posts messages to the MessageManager, steps frames and checks who hears what, in which order.
 * Most handlers append a mark to one shared string, so a single comparison proves both the order
 * and the number of calls. The cases cover delays, handlers that post or change the handler list
 * while it is being walked, bodies that cannot be decoded, and listeners tied to an owner.
 */
#include "game/net/message_manager.h"

#include <gmock/gmock.h>

#include "game/net/message.h"
#include "game/net/proto/error.pb.h"
#include "tests/support/world_test.h"

namespace game {
namespace {

using protocol::game::smsg_error;

class MessageManagerTest : public test::WorldTest {
protected:
    Subscription Listen(
        const std::string& name, char mark, std::function<void()> then = [] {}) {
        return Message::register_handle(name, {kForever, [this, mark, then] {
                                                   // The mark is added before the extra action runs, so
                                                   // what that action sets off comes later in the
                                                   // string.
                                                   heard_ += mark;
                                                   then();
                                               }});
    }

    MessageManager& messages_ = MessageManager::Instance();
    std::string heard_;
};

TEST_F(MessageManagerTest, ADelayedMessageWaitsAndOnePostedByAHandlerDoesNot) {
    const Subscription subscriptions[] = {
        Listen("late", 'l'),
        Listen("first", 'f', [&] { messages_.AddMessage({.name = "second"}); }),
        Listen("second", 's'),
    };
    messages_.AddMessage({.name = "late", .time = 0.5f});
    messages_.AddMessage({.name = "first"});
    Step(1, 0.25f);
    EXPECT_EQ(heard_, "fs");
    // By now 0.5 s have passed, yet the delayed message is due in the frame after, at 0.75 s.
    Step(1, 0.25f);
    EXPECT_EQ(heard_, "fs");
    Step(1, 0.25f);
    EXPECT_EQ(heard_, "fsl");
}

TEST_F(MessageManagerTest, TheHandlerListMayChangeWhileItIsWalked) {
    Subscription added, once;
    // The first message gives "acd": a cancels itself without b being skipped, and d, added by c,
    // is still heard in the same walk. The second gives "bcd", as a is gone.
    once = Listen("m", 'a', [&] { once.Cancel(); });
    const Subscription skipped_once = Listen("m", 'b');
    const Subscription adder = Listen("m", 'c', [&] {
        // The check keeps d from being subscribed again by the second message.
        if (!added) added = Listen("m", 'd');
    });
    messages_.AddMessage({.name = "m"});
    messages_.AddMessage({.name = "m"});
    Step();
    EXPECT_EQ(heard_,
              "acd"
              "bcd");
}

TEST_F(MessageManagerTest, AnUndecodableBodyCostsOnlyItsOwnMessage) {
    struct Screen : engine::Tracked {
        void OnError(const smsg_error& error) { codes.push_back(error.code()); }
        std::vector<int> codes;
    } screen;
    const Subscription subscription =
        Message::register_net_handle(opclient_t::SMSG_ERROR, {&screen, &Screen::OnError});
    smsg_error error;
    error.set_code(7);
    // More than a frame's worth: each must cost no more than itself.
    constexpr int kUndecodable = 500;
    for (int i = 0; i < kUndecodable; ++i)
        messages_.AddNetMessage({.opcode = opclient_t::SMSG_ERROR, .buffer = "\x08"});
    messages_.AddNetMessage({.opcode = opclient_t::SMSG_ERROR, .buffer = Encode(error)});

    // One exception is expected for each bad body. The sound message queued behind them must still
    // arrive in the same Step call.
    expected_exceptions_ = kUndecodable;
    Step();
    EXPECT_THAT(screen.codes, testing::ElementsAre(7));
}

TEST_F(MessageManagerTest, AListenerHearsOnceBeforeTheHubAndNotAfterItsOwnerIsGone) {
    struct Listener : IHandle {
        explicit Listener(std::string& log) : heard(log) {}
        void message(const s_message&) override { heard += 'L'; }
        void net_message(const s_net_message&) override { heard += 'N'; }
        std::string& heard;
    } listener(heard_);
    std::optional<engine::Tracked> owner(std::in_place);
    const Subscription hub = Listen("m", 'h');
    messages_.RegisterHandle(*owner, listener);
    messages_.RegisterHandle(*owner, listener);

    // In the first round the listener, though registered twice, hears the plain message once and
    // before the hub, and the two net messages add a single N. The owner then goes, so the second
    // round leaves the hub alone, although the listener itself is still alive.
    for (int round = 0; round < 2; ++round) {
        messages_.AddDirectNetMessage({});
        messages_.AddNetMessage({});
        messages_.AddMessage({.name = "m"});
        Step();
        owner.reset();
    }
    EXPECT_EQ(heard_,
              "LhN"
              "h");
}

}  // namespace
}  // namespace game
