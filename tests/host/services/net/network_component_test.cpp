/*
 * Runs NetworkComponent against an echoing KCP peer on the loopback network, and against options
 * that open nothing. Components are added to fresh entities of one world, take their options from
 * the data handed to Add, and record what the channel tells them as text. Channels live in the
 * NetManager singleton under their names, so components with equal names meet on one channel.
 */
#include "host/services/net/network_component.h"

#include <gmock/gmock.h>

#include "host/core/client_game.h"
#include "tests/host/services/net/channel_fixture.h"

namespace Tavrin::Transport::test {
namespace {

struct Arena : Tavrin::World {};

/// Tells what its channel did, as text.
class Listening : public NetworkComponent<TextCodec> {
public:
    void HandleActived() override { heard.push_back("on"); }
    void HandleReceive(const Message& message) override {
        heard.push_back(std::any_cast<std::string>(message));
    }
    void HandleException(std::exception_ptr) override { heard.push_back("error"); }
    std::vector<std::string> heard;
};

class NetworkComponentTest : public ChannelTest {
protected:
    NetworkComponentTest() {
        Client::Game::Initialized();
        world_ = Client::Game::CreateWorld<Arena>();
    }
    // The manager outlives the test, so a channel left open here would still be registered under
    // its name for the next one.
    ~NetworkComponentTest() override { NetManager::instance().CloseAll(); }

    std::shared_ptr<Listening> Add(const Objects& data) {
        return EntityExtension::AddComponent<Listening>(WorldExtension::NewEntity(world_), data);
    }

    std::shared_ptr<Tavrin::World> world_;
};

TEST_F(NetworkComponentTest, ComponentsShareTheChannelOfTheirName) {
    KcpEchoPeer peer(8);
    // The peer and the options both carry 8, since a KCP end takes in only segments of its own
    // conversation.
    const NetworkOptions options("battle", NetworkType::KCP, "127.0.0.2", peer.port(), 8);
    // The options stand behind another argument here and alone in the next call, so their place in
    // the data does not matter.
    const auto first = Add({std::string("a text first"), options});
    const auto second = Add({options});
    ASSERT_TRUE(first->channel);
    EXPECT_EQ(second->channel, first->channel);
    first->WriteAndFlush(std::string("snowball"));
    ASSERT_TRUE(PumpUntil([&] { return first->heard.size() >= 2 && second->heard.size() >= 2; }));
    EXPECT_THAT(first->heard, testing::ElementsAre("on", "snowball"));
    EXPECT_THAT(second->heard, testing::ElementsAre("on", "snowball")) << "the activation reaches it too";

    second->Dispose();
    EXPECT_FALSE(second->channel);
    EXPECT_EQ(NetManager::instance().GetChannel("battle"), first->channel) << "still open and registered";
    EXPECT_TRUE(first->channel->IsConnected());
}

TEST_F(NetworkComponentTest, WithoutAChannelItSendsNothingAndAFailedOpenIsLogged) {
    const auto none = Add({NetworkOptions("nothing", NetworkType::None, "", 0, 0)});
    EXPECT_FALSE(none->channel);
    none->WriteAndFlush(std::string("lost"));
    const auto unset = Add({std::string("no options")});
    EXPECT_FALSE(unset->channel);
    // One line for two components: options of type None count as set, and just the missing ones
    // are an error.
    EXPECT_EQ(LogCount("[ERROR] not set network options"), 1);

    const auto failed = Add({NetworkOptions("game", NetworkType::TCP, "not an address", 1, 0)});
    EXPECT_FALSE(failed->channel);
    EXPECT_TRUE(failed->heard.empty()) << "a channel that never opened reports no channel event";
    EXPECT_EQ(LogCount("ChannelError: not a numeric IP address: not an address"), 1);
}

}  // namespace
}  // namespace Tavrin::Transport::test
