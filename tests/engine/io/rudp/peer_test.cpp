/*
 * Runs peers on event loops over real loopback sockets, in part through a proxy that loses
 * datagrams or cuts the line. Callbacks push what arrives into queues, and the test thread takes
 * it out with NextOf, so the order in a queue is the order of delivery. Real time passes here, so
 * the tests wait for an event where they can and sleep only to show that something does not
 * happen.
 */
#include "engine/io/rudp/peer.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/io/io_error.h"

#include "tests/engine/io/lossy/lossy_udp_proxy.h"
#include "tests/engine/io/wait_for.h"

namespace engine::io::rudp {
namespace {

using namespace std::chrono_literals;
using test::NextOf;

TEST(RudpPeer, CarriesMessagesBothWaysThroughALossyProxyAndSaysGoodbye) {
    // Queues and loops stand before the peers, which are thus destroyed first and never call into
    // a queue that is gone.
    ConcurrentQueue<Packet> at_server, at_client;
    EventLoop server_loop, client_loop;
    Peer server(server_loop, {.local = {"127.0.0.1"}, .max_incoming = 1}, [&](Packet packet) {
        // The echo comes before the push, which moves the packet away.
        if (packet.id == MessageId::kUser) server.Send(packet.from, packet.id, packet.payload);
        at_server.Push(std::move(packet));
    });
    const test::LossyUdpProxy proxy(server.port());
    const Endpoint remote{"127.0.0.1", proxy.port()};
    std::optional<Peer> client(std::in_place, client_loop, PeerOptions{.local = {"127.0.0.1"}},
                               [&](Packet packet) { at_client.Push(std::move(packet)); });

    client->Connect(remote);
    ASSERT_EQ(NextOf(at_client).id, MessageId::kConnectionRequestAccepted);
    // Message i is 53 * i bytes of value i, so a mix-up shows in length and content. They run from
    // 0 to 4,187 bytes, and from about the 28th on one no longer fits into a usual datagram of
    // 1,500 bytes.
    const auto message = [](int i) { return std::string(i * 53, static_cast<char>(i)); };
    constexpr int kCount = 80;
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(client->Send(remote, MessageId::kUser, message(i)));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(NextOf(at_client).payload, message(i)) << i;
    EXPECT_GT(proxy.dropped(), 0);

    client->Send(remote, MessageId::kUser, "last words");
    // Destroys the client right after the send: the last message must still get through the lossy
    // proxy, and ahead of the goodbye.
    client.reset();
    EXPECT_EQ(NextOf(at_server).id, MessageId::kNewIncomingConnection);
    // Skips the server's own copies of the messages it echoed.
    for (int i = 0; i < kCount; ++i) NextOf(at_server);
    EXPECT_EQ(NextOf(at_server).payload, "last words");
    EXPECT_EQ(NextOf(at_server).id, MessageId::kDisconnectionNotification);
}

// Told every IPv6 address, a peer is told every address: where the system keeps IPv6 sockets to IPv6, a
// relay told "::" heard no player over IPv4.
TEST(RudpPeer, OnEveryIpv6AddressItHearsIpv4Too) {
    ConcurrentQueue<MessageId> at_client;
    EventLoop loop;
    Peer server(loop, {.local = {"::"}, .max_incoming = 1}, [](const Packet&) {});
    Peer client(loop, {.local = {"127.0.0.1"}}, [&](const Packet& packet) { at_client.Push(packet.id); });
    client.Connect({"127.0.0.1", server.port()});
    EXPECT_EQ(NextOf(at_client), MessageId::kConnectionRequestAccepted);
}

TEST(RudpPeer, StaysUpWhileTheMainThreadIsBusyAndNoticesACutLine) {
    constexpr auto kTimeout = 1500ms;
    ConcurrentQueue<MessageId> at_server, at_client;
    EventLoop loop;
    Peer server(loop, {.local = {"127.0.0.1"}, .max_incoming = 1, .timeout = kTimeout},
                [&](const Packet& packet) { at_server.Push(packet.id); });
    Peer client(loop, {.local = {"127.0.0.1"}, .timeout = kTimeout},
                [&](const Packet& packet) { at_client.Push(packet.id); });
    test::LossyUdpProxy proxy(server.port(), {.loss = 0});
    const Endpoint remote{"127.0.0.1", proxy.port()};
    client.Connect(remote);
    ASSERT_EQ(NextOf(at_client), MessageId::kConnectionRequestAccepted);
    ASSERT_EQ(NextOf(at_server), MessageId::kNewIncomingConnection);

    // Two seconds against a timeout of 1.5: only traffic that the loop sends by itself can keep
    // the connection up meanwhile.
    std::this_thread::sleep_for(kTimeout + 500ms);
    EXPECT_FALSE(at_server.Pop());
    EXPECT_GE(client.LastPing(remote), 0);

    proxy.SetCut(true);
    EXPECT_EQ(NextOf(at_client), MessageId::kConnectionLost);
    EXPECT_EQ(NextOf(at_server), MessageId::kConnectionLost);
}

TEST(RudpPeer, UpdatesOnlyWhileItHasAConnection) {
    ConcurrentQueue<MessageId> at_server, at_client;
    EventLoop loop;
    Peer server(loop, {.local = {"127.0.0.1"}, .max_incoming = 1},
                [&](const Packet& packet) { at_server.Push(packet.id); });
    Peer client(loop, {.local = {"127.0.0.1"}}, [&](const Packet& packet) { at_client.Push(packet.id); });
    // Over several of the intervals at which a busy peer updates.
    const auto sleeps = [](const Peer& peer) {
        // A peer counts as asleep if its update count stands still for the whole 60 ms.
        const std::uint64_t before = peer.updates();
        std::this_thread::sleep_for(60ms);
        return peer.updates() == before;
    };
    EXPECT_TRUE(sleeps(server));
    EXPECT_TRUE(sleeps(client));

    const Endpoint remote{"127.0.0.1", server.port()};
    client.Connect(remote);
    ASSERT_EQ(NextOf(at_client), MessageId::kConnectionRequestAccepted);
    ASSERT_EQ(NextOf(at_server), MessageId::kNewIncomingConnection);
    EXPECT_FALSE(sleeps(server));
    EXPECT_FALSE(sleeps(client));
    ASSERT_TRUE(client.Send(remote, MessageId::kUser, "hello"));

    client.Close(remote, /*notify=*/true);
    EXPECT_EQ(NextOf(at_server), MessageId::kUser);
    EXPECT_EQ(NextOf(at_server), MessageId::kDisconnectionNotification);
    // The client may need a few more updates to finish its goodbye, so this polls. The server has
    // already reported the end and is checked at once.
    test::WaitFor([&] { return sleeps(client); });
    EXPECT_TRUE(sleeps(server));
    EXPECT_FALSE(at_client.Pop());
}

}  // namespace
}  // namespace engine::io::rudp
