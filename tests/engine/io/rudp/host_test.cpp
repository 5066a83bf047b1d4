/*
 * Drives hosts, and at times a lone sender or receiver, through loss, timeouts, refusals, floods
 * and damaged datagrams, with neither sockets nor real time. Tests mostly connect the two nodes of
 * a SimulatedNetwork, step its clock with Run and compare the packets gathered at each node.
 * Forged datagrams go straight to Receive, past the link and its log, while the replies to them
 * travel as usual. Datagrams move and packets are gathered in Run alone, so whatever a test
 * expects to arrive needs a Run first.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/engine/io/rudp/simulated_network.h"

namespace engine::io::rudp {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using Kind = Datagram::Kind;

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    std::ranges::generate(bytes, [&] { return static_cast<char>(random()); });
    return bytes;
}

// Takes every packet, news of connections included, so a test that wants only user messages must
// have cleared that news before, as Connect does.
std::vector<std::string> Payloads(const SimulatedNetwork::Node& node) {
    std::vector<std::string> payloads;
    for (const Packet& packet : node.packets) payloads.push_back(packet.payload);
    return payloads;
}

/// How many datagrams have carried `text`.
auto CountSends(const SimulatedNetwork& net, std::string_view text) {
    // The log is written before the link loses or doubles anything, so this counts attempts to
    // send, not arrivals. A text that a split cuts in two would not be found.
    return std::ranges::count_if(
        net.log, [&](const auto& sent) { return sent.bytes.find(text) != std::string::npos; });
}

TEST(RudpHost, EveryByteArrivesOnceAndInOrderOverALossyLink) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        SimulatedNetwork net({.loss = 0.2, .duplication = 0.2, .max_delay_ms = 80, .random = random});
        ASSERT_TRUE(net.Connect());

        std::vector<std::string> up, down;
        for (int i = 0; i < 300; ++i) {
            up.push_back(RandomBytes(random, random() % 500));
            // One message of 200,000 bytes among small ones has to be split over many datagrams,
            // and those after it must wait for its last part, however early they arrive.
            down.push_back(RandomBytes(random, i == 100 ? 200'000 : random() % 3000));
            ASSERT_TRUE(net.client.host.Send(net.server.address, MessageId::kUser, up.back(), net.now));
            ASSERT_TRUE(net.server.host.Send(net.client.address, MessageId::kUser, down.back(), net.now));
            // The clock moves 20 ms for every fourth pair only, so several messages are under way
            // at once and can overtake each other within the 80 ms of delay.
            if (i % 4 == 0) net.Run(20ms);
        }
        net.Run(20s);
        // Compared inside EXPECT_TRUE, so that a failure does not print every payload.
        EXPECT_TRUE(Payloads(net.server) == up);
        EXPECT_TRUE(Payloads(net.client) == down);
    }
}

TEST(RudpHost, DiscoversASmallMtuAndSplitsTheLargestMessageToFit) {
    SimulatedNetwork net;
    // Set before connecting, since the hosts settle on a datagram size during the handshake: the
    // larger tries vanish on the way, and the client must come down until one fits into 600 bytes
    // with its IP and UDP headers.
    net.path_mtu = 600;
    ASSERT_TRUE(net.Connect());
    const std::string largest = RandomBytes(net.link.random, kMaxMessageSize - 1);
    // With the extra byte the payload is kMaxMessageSize long and already refused, so the largest
    // one allowed is a byte shorter.
    EXPECT_FALSE(net.server.host.Send(net.client.address, MessageId::kUser, largest + "x", net.now));
    EXPECT_TRUE(net.server.host.Send(net.client.address, MessageId::kUser, largest, net.now));
    net.Run(100ms);
    EXPECT_TRUE(Payloads(net.client) == std::vector{largest});
}

TEST(RudpHost, ResendsByTheMeasuredRoundTripOrAtOnceWhenTold) {
    SimulatedNetwork net;
    net.latency = 300ms;
    ASSERT_TRUE(net.Connect());
    // Twice the one-way latency of 300 ms. The time is exact because the network replies within
    // the step in which a datagram arrives.
    EXPECT_EQ(net.client.host.LastPing(net.server.address), 600);
    net.client.host.Send(net.server.address, MessageId::kUser, "slow", net.now);
    net.Run(2s);
    // The receipt needs 600 ms to come back. A resend timer that ignored the measured round trip
    // could fire before that and send the text a second time.
    EXPECT_EQ(CountSends(net, "slow"), 1);

    Sender sender(Host::kMaxMtu);
    sender.Queue("lost", Reliability::kReliableOrdered);
    ASSERT_EQ(sender.Flush(0ms).size(), 1u);
    EXPECT_THAT(sender.Flush(10ms), IsEmpty());
    // A new receiver whose first datagram is number 1 finds number 0 missing, and the second of
    // its receipts is the nak that says so. Both flushes around it happen at 10 ms, so only the
    // nak can have caused the resend.
    sender.OnReceipt(Receiver().Receipts(1).at(1), 10ms);
    EXPECT_EQ(sender.Flush(10ms).size(), 1u);
}

TEST(RudpHost, AnAttemptFailsWhenUnansweredOrRefused) {
    SimulatedNetwork net;
    // No node has this address, so the network carries the requests and delivers them to nobody.
    net.client.host.Connect({"10.0.0.3", 1}, net.now);
    EXPECT_FALSE(net.client.host.Send({"10.0.0.3", 1}, MessageId::kUser, "early", net.now));
    net.Run(7s);
    EXPECT_THAT(net.client.news(), ElementsAre(MessageId::kConnectionAttemptFailed));
    EXPECT_TRUE(net.client.host.idle()) << "a peer with nothing left to try sleeps";

    net.client.packets.clear();
    ASSERT_TRUE(net.Connect());
    // The server has one slot, and the connection just made holds it. With another port the client
    // looks like a second peer and is turned away; the second that follows is too short for the
    // old connection to time out and free the slot.
    net.client.address.port++;
    net.client.host.Connect(net.server.address, net.now);
    net.Run(1s);
    EXPECT_THAT(net.client.news(), ElementsAre(MessageId::kNoFreeIncomingConnections));

    net.client.packets.clear();
    std::string other_version = Writer(MessageId::kOpenConnectionRequest1).Magic().U8(5).Take();
    other_version.resize(500);
    // The refusal is only queued here. Connect must come before Run, so that it finds an attempt
    // under way to end; having been queued first, it also arrives ahead of the answer to the
    // client's own request.
    net.server.host.Receive(net.client.address, other_version, net.now);
    net.client.host.Connect(net.server.address, net.now);
    net.Run(1s);
    EXPECT_THAT(net.client.news(), ElementsAre(MessageId::kIncompatibleProtocolVersion));
}

TEST(RudpHost, HandshakesInTheNameOfOthersTakeNoSlot) {
    SimulatedNetwork net;
    for (std::uint16_t port = 1; port <= 2000; ++port) {
        // The second request of the handshake without the first, each from another port and with
        // another guid. The server's replies go to an address without a node and are lost.
        const std::string request = Writer(MessageId::kOpenConnectionRequest2)
                                        .Magic()
                                        .Address(net.server.address)
                                        .U16(1400)
                                        .U64(port)
                                        .Take();
        net.server.host.Receive({"10.9.9.9", port}, request, net.now);
    }
    EXPECT_TRUE(net.Connect()) << "the one slot is still free";
}

// A request and then a byte that claimed to belong to its connection made the connection and took a slot
// until it timed out: a thousand of them a second from one host kept every honest client out.
TEST(RudpHost, HalfOpenHandshakesTakeNoSlotAreFewPerAddressAndEndSoon) {
    SimulatedNetwork net;
    for (std::uint16_t port = 1; port <= 2000; ++port) {
        const Endpoint flooder{"10.9.9.9", port};
        net.server.host.Receive(flooder,
                                Writer(MessageId::kOpenConnectionRequest2)
                                    .Magic()
                                    .Address(net.server.address)
                                    .U16(1400)
                                    .U64(port)
                                    .Take(),
                                net.now);
        net.server.host.Receive(flooder, "\x80", net.now);
    }
    // Connect also wants exactly one new connection in the server's news over ten simulated
    // seconds, so a flooder that was announced in that time would fail it.
    EXPECT_TRUE(net.Connect()) << "the one slot is still free";
    EXPECT_THAT(net.server.news(), IsEmpty()) << "nothing of the flood reaches the application";
    ASSERT_TRUE(net.server.host.Send(net.client.address, MessageId::kUser, "still up", net.now));
    net.Run(1s);
    EXPECT_THAT(Payloads(net.client), ElementsAre("still up"));
}

// A machine may ask from any address of its /64, and be seen both over IPv4 and through an IPv6 socket: by
// the exact address, it kept the few handshakes of one address once for every address that it asked from,
// and pushed out everyone else's.
TEST(RudpHost, OneMachinesAddressesShareTheBoundsOfItsHandshakes) {
    // Each row names the address of the first handshake, the address of the twenty that follow,
    // and whether the two count as one machine.
    const struct {
        const char* first;
        const char* then;
        bool shared;
    } machines[] = {
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff::2", true},
        {"10.0.0.7", "::ffff:10.0.0.7", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"10.0.0.7", "10.0.0.8", false},
    };
    for (const bool taken_up : {false, true}) {
        for (const auto& [first, then, shared] : machines) {
            SCOPED_TRACE(
                fmt::format("{} from {} and then {}", taken_up ? "half open" : "answered", first, then));
            // Holds the last reply to each address only, which is what the final check reads. It
            // stands before the server, whose transmit function writes to it.
            std::map<Endpoint, MessageId> replies;
            Host server({.guid = 2,
                         .timeout = SimulatedNetwork::kTimeout,
                         .transmit = [&](const Endpoint& to,
                                         std::string_view bytes) { replies[to] = Reader(bytes).Id(); }},
                        64);
            Time now{};
            const auto request = [&](const Endpoint& client, std::uint64_t guid) {
                // Each request is a millisecond younger than the one before, so there is no doubt
                // which handshake is the oldest.
                now += 1ms;
                server.Receive(client,
                               Writer(MessageId::kOpenConnectionRequest2)
                                   .Magic()
                                   .Address({"10.0.0.2", 2000})
                                   .U16(1400)
                                   .U64(guid)
                                   .Take(),
                               now);
            };
            const Endpoint oldest{first, 1};
            request(oldest, 1);
            if (taken_up) server.Receive(oldest, "\x80", now);
            for (std::uint16_t port = 1; port <= 20; ++port) {
                request({then, port}, port + 1);
                if (taken_up) server.Receive({then, port}, "\x80", now);
            }
            // The first datagram takes up an answer still kept; a connection still held then refuses a
            // request in another's name.
            if (!taken_up) server.Receive(oldest, "\x80", now);
            request(oldest, 99);
            EXPECT_EQ(replies.at(oldest) == MessageId::kAlreadyConnected, !shared);
        }
    }
}

// Within two seconds of its connection, a client's fresh handshake from the same port was taken for a late
// copy of the first: the old connection stayed, took the new one's datagrams for repeats, and the client
// gave up ten seconds later.
TEST(RudpHost, AClientThatConnectsAgainFromTheSamePortAtOnceTakesOverItsConnection) {
    for (const Time age : {Time(0), Time(1s), Time(5s)}) {
        SimulatedNetwork net;
        net.client.host.Connect(net.server.address, net.now);
        // Run is used instead of the network's Connect, which would let ten seconds pass. The
        // second handshake so begins 300 ms, 1.3 s or 5.3 s after the first, on both sides of the
        // two seconds.
        net.Run(300ms);
        ASSERT_THAT(net.server.news(), ElementsAre(MessageId::kNewIncomingConnection));
        net.Run(age);
        net.client.packets.clear();
        net.server.packets.clear();

        net.client.host.Connect(net.server.address, net.now);
        net.Run(1s);
        ASSERT_TRUE(net.client.host.Send(net.server.address, MessageId::kUser, "first", net.now))
            << age.count();
        net.Run(1s);
        EXPECT_THAT(net.client.news(), ElementsAre(MessageId::kConnectionRequestAccepted)) << age.count();
        EXPECT_THAT(net.server.news(), ElementsAre(MessageId::kConnectionLost,
                                                   MessageId::kNewIncomingConnection, MessageId::kUser))
            << age.count();
    }
}

TEST(RudpHost, ClosingWithoutNoticeIsFoundOutByTheTimeOut) {
    SimulatedNetwork net;
    ASSERT_TRUE(net.Connect());
    net.client.host.Close(net.server.address, false, net.now);
    // The timeout is 3,000 ms. After 2,700 the server must not have given up yet, and after 3,100
    // it must have.
    net.Run(2700ms);
    EXPECT_THAT(net.server.news(), IsEmpty());
    net.Run(400ms);
    EXPECT_THAT(net.server.news(), ElementsAre(MessageId::kConnectionLost));
    EXPECT_THAT(net.client.news(), IsEmpty());
    EXPECT_FALSE(net.server.host.has_connections());
}

TEST(RudpHost, AClientThatConnectsAgainFromTheSamePortGetsANewConnection) {
    SimulatedNetwork net;
    ASSERT_TRUE(net.Connect());
    // Moves the old connection's numbering on, so that the new one delivers its messages only if
    // both sides start counting afresh.
    ASSERT_TRUE(net.client.host.Send(net.server.address, MessageId::kUser, "old", net.now));
    net.Run(1s);
    net.server.packets.clear();

    net.client.host.Connect(net.server.address, net.now);
    net.Run(3s);
    ASSERT_TRUE(net.client.host.Send(net.server.address, MessageId::kUser, "first", net.now));
    ASSERT_TRUE(net.client.host.Send(net.server.address, MessageId::kUser, "second", net.now));
    net.Run(1s);
    EXPECT_THAT(net.client.news(), ElementsAre(MessageId::kConnectionRequestAccepted));
    EXPECT_THAT(net.server.news(), ElementsAre(MessageId::kConnectionLost, MessageId::kNewIncomingConnection,
                                               MessageId::kUser, MessageId::kUser));
    // The news of the lost and of the new connection are packets too and take the first two
    // places.
    EXPECT_THAT(Payloads(net.server), ElementsAre("", "", "first", "second"));
}

TEST(RudpHost, AClientIgnoresOtherAddresses) {
    SimulatedNetwork net;
    ASSERT_TRUE(net.Connect());
    net.server.host.Send(net.client.address, MessageId::kUser, "forged", net.now);
    // The log is moved out before the loop because a reply from the client would be added to it
    // and could invalidate the iteration. It also starts empty that way, so whatever it holds
    // afterwards is something the client sent in answer.
    for (const auto& sent : std::exchange(net.log, {}))
        net.client.host.Receive({"10.0.0.2", 2001}, sent.bytes, net.now);
    EXPECT_FALSE(net.client.host.NextPacket());
    EXPECT_THAT(net.log, IsEmpty());
}

TEST(RudpHost, APeerThatMakesItHoldTooMuchIsDropped) {
    // Four ways to make a receiver hold data it cannot deliver: messages ahead of their order, one
    // message of endless parts, many messages that each lack a part, and segment numbers with wide
    // gaps.
    const std::function<void(Segment&, std::uint32_t)> floods[] = {
        [](Segment& segment, std::uint32_t i) { segment.order = 100 + i; },
        [](Segment& segment, std::uint32_t i) { segment.split = {.count = 0xffffffff, .index = i}; },
        [](Segment& segment, std::uint32_t i) {
            segment.split = {.count = 2, .id = static_cast<std::uint16_t>(i)};
        },
        [](Segment& segment, std::uint32_t i) { segment.number = 100 + i * 1000; },
    };
    // The default, and the small bound of a server whose clients send small messages only.
    for (const std::size_t held : {Receiver::kMaxHeldBytes, std::size_t{64 * 1024}}) {
        for (const auto& shape : floods) {
            SimulatedNetwork net(held);
            ASSERT_TRUE(net.Connect());
            constexpr std::size_t kSize = 1400;
            // Goes just past the bound: for 64 KiB, 65,536 / 1,400 is 46, so 47 segments bring
            // 65,800 bytes.
            for (std::uint32_t i = 0; i <= held / kSize; ++i) {
                Segment segment{.reliability = Reliability::kReliableOrdered,
                                .number = 2 + i,
                                .bytes = std::string(kSize, 'x')};
                shape(segment, i);
                net.server.host.Receive(net.client.address,
                                        Encode({.number = 1000 + i, .segments = {segment}}), net.now);
            }
            net.Run(10ms);
            EXPECT_THAT(net.server.news(), ElementsAre(MessageId::kConnectionLost)) << held;
        }
    }
}

TEST(RudpHost, NumbersWrapAtTwentyFourBits) {
    // Unwrap picks the full number nearest to the reference. Near 0xffffff a 1 means 0x1000001,
    // two further on, while 0xffffff near 0 means -1.
    EXPECT_EQ(Unwrap(1, kSerialMask), kSerialMask + 2);
    EXPECT_EQ(Unwrap(kSerialMask, kSerialMask + 2), kSerialMask);
    EXPECT_EQ(Unwrap(kSerialMask, 0), -1);

    Receiver receiver;
    // Climbs to the wrap in steps below half the range, 0x800000. Told 0xfffffd straight away, a
    // new receiver would take it for -3.
    for (const std::uint32_t number : {0x700000u, 0xe00000u, 0xfffffdu}) receiver.Receipts(number);
    const Datagram nak = Decode(Encode(receiver.Receipts(2).at(1))).value();
    EXPECT_EQ(nak.kind, Kind::kNak);
    // Missing are 0xfffffe up to 1 past the wrap, which travel as two ranges, as neither may run
    // over the end.
    EXPECT_THAT(nak.ranges, ElementsAre(testing::FieldsAre(0xfffffe, 0xffffff), testing::FieldsAre(0, 1)));
}

// Its real judges are the sanitizers.
TEST(RudpHost, SurvivesMutatedDatagramsAndServesOn) {
    SimulatedNetwork recording({.loss = 0.1});
    ASSERT_TRUE(recording.Connect());
    for (const int size : {1, 500, 5000}) {
        recording.client.host.Send(recording.server.address, MessageId::kUser, std::string(size, 'c'),
                                   recording.now);
        recording.server.host.Send(recording.client.address, MessageId::kUser, std::string(size, 's'),
                                   recording.now);
    }
    recording.Run(500ms);

    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        SimulatedNetwork net;
        net.client.host.Connect(net.server.address, net.now);
        // Copies each datagram, so the damage done for one seed does not reach the next.
        for (auto [from, to, bytes] : recording.log) {
            // The byte is changed before the cut, since a cut can leave nothing, and the remainder
            // by a size of zero is undefined.
            if (random() % 4 == 0)
                bytes[random() % std::min<std::size_t>(bytes.size(), 32)] = static_cast<char>(random());
            if (random() % 16 == 0) bytes.resize(random() % bytes.size());
            (to == net.server.address ? net.server : net.client).host.Receive(from, bytes, net.now);
        }
        // Seven seconds in which nothing gets through outlast the 3-second timeout and any attempt
        // to connect, so both hosts drop what the replay left them with. The clean Connect
        // afterwards then shows that they still work.
        net.link.loss = 1;
        net.Run(7s);
        net.link.loss = 0;
        net.client.packets.clear();
        net.server.packets.clear();
        ASSERT_TRUE(net.Connect()) << "seed " << seed;
    }
}

}  // namespace
}  // namespace engine::io::rudp
