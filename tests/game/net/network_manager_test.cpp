/*
 * Connects the NetworkManager to TCP and reliable-UDP peers in the same process and checks the
 * events and frames that reach the game. The peers run on their own event loop and pass what they
 * see through queues, where NextOf waits for it; the game's side moves when the test calls Step. A
 * test therefore takes the peer's side with NextOf and then steps until enough events or bodies
 * are recorded. Further cases cover slow name lookups, a manager that is replaced while links are
 * open, and the routing of opcodes to direct handlers and the hub.
 */
#include "game/net/network_manager.h"

#include <gmock/gmock.h>

#include "engine/io/io_error.h"
#include "engine/io/rudp/peer.h"
#include "engine/io/tcp.h"
#include "game/net/direct_net_message.h"
#include "game/net/message.h"
#include "tests/engine/io/slow_name_server.h"
#include "tests/engine/io/wait_for.h"
#include "tests/support/free_port.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_test.h"

namespace game {
namespace {

using namespace engine::io;
using rudp::MessageId;
using test::NextOf;
using testing::ElementsAre;

constexpr opclient_t kOpcode = opclient_t::SMSG_CHAT;
const std::string kLink = "link";
const std::string kLoopback = "127.0.0.1";

/// Long enough to be compressed, and irregular enough to stay over a thousand bytes.
std::string LongBody() {
    std::string body;
    for (int i = 0; i < 800; ++i) body += std::to_string(i * i * 7919 % 10007);
    return body;
}

/// One link, whose events and frame bodies are recorded in the order the game sees them.
class NetworkManagerTest : public test::WorldTest {
protected:
    NetworkManagerTest() {
        // Builds a callback that looks the link up when the event is delivered, not when the
        // callback is made. The suffix ", unregistered" thus means that the manager had already
        // dropped the link by then.
        const auto record = [this](const std::string& event) {
            return
                [this, event] { events_.push_back(event + (net_.Isconnect(kLink) ? "" : ", unregistered")); };
        };
        NetworkManager::SetLink(kLink, {record("connected"), record("closed"), record("failed")});
        Step();  // Routes the closing events that an earlier manager left behind.
        events_.clear();
    }

    void StepUntilEvents(std::size_t count) {
        // Stops at the given count or above it. A test that must rule out further events steps
        // some more frames before it compares.
        test::WaitFor([&] { return Step(), events_.size() >= count; });
    }
    void StepUntilBodies(std::size_t count) {
        test::WaitFor([&] { return Step(), bodies_.size() >= count; });
    }

    /// The server's end of a new TCP link.
    std::unique_ptr<TcpStream> ConnectTcp() {
        net_.Connect(kLink, kLoopback, listener_->port());
        // Waits for the peer's loop to accept; this needs no frame on the game's side.
        auto stream = NextOf(accepted_);
        stream->Start({.on_close = [this] { server_closes_.Push(true); }});
        // Counts from what is already recorded, so a test can connect twice in a row, as the one
        // about replacement does.
        StepUntilEvents(events_.size() + 1);
        return stream;
    }

    /// The client's address, as the server of a new UDP link sees it.
    Endpoint ConnectUdp() {
        net_.UdpConnect(kLink, kLoopback, udp_.port());
        StepUntilEvents(events_.size() + 1);
        // The first packet carries the client's address. Taking it out of the queue also means
        // that the next NextOf gets what the client sends afterwards.
        return NextOf(packets_).from;
    }

    NetworkManager& net_ = NetworkManager::Instance();
    std::vector<std::string> events_, bodies_;
    Subscription listening_ = Message::register_net_handle(
        kOpcode, {kForever, [this](const s_net_message& message) { bodies_.push_back(message.buffer); }});

    // The loop and the queues come before the listener and the peer that use them, so they are
    // destroyed after both.
    EventLoop server_loop_;
    ConcurrentQueue<bool> server_closes_;
    ConcurrentQueue<std::unique_ptr<TcpStream>> accepted_;
    // On a port that the system hands to nobody else once the listener lets it go: on one of its own, a test
    // running beside this one could be given it and accept a connection that must be refused.
    std::optional<TcpListener> listener_{std::in_place, server_loop_, Endpoint{kLoopback, test::FreePort()},
                                         [this](auto stream) { accepted_.Push(std::move(stream)); }};
    ConcurrentQueue<rudp::Packet> packets_;
    // With room for one incoming connection, a second link is turned away, which the test of a
    // full server relies on.
    rudp::Peer udp_{server_loop_, {.local = {kLoopback}, .max_incoming = 1}, [this](rudp::Packet packet) {
                        packets_.Push(std::move(packet));
                    }};
};

TEST_F(NetworkManagerTest, FramesArriveWholeWhereverTheStreamIsCut) {
    const std::vector<std::string> bodies = {"first", "", std::string(2000, 'z'), "last"};
    std::string stream;
    // The 2000 equal characters shrink when their frame is built, so the cuts below also fall
    // inside a compressed frame.
    for (const std::string& body : bodies) stream += BuildFrame(kOpcode, body);
    ASSERT_LT(stream.size(), 2000u) << "one frame should be compressed";
    const auto server = ConnectTcp();

    // A cut at 0 sends the whole stream after the marker, and the last one holds back a single
    // byte.
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        bodies_.clear();
        // Once the marker has come through, so has the part before the cut, in the same read.
        server->Send(BuildFrame(kOpcode, "marker") + stream.substr(0, cut));
        StepUntilBodies(1);
        server->Send(stream.substr(cut));
        // The marker and the four bodies make five; the comparison then leaves out the marker.
        StepUntilBodies(1 + bodies.size());
        ASSERT_EQ(std::vector(bodies_.begin() + 1, bodies_.end()), bodies) << "cut at " << cut;
    }
}

TEST_F(NetworkManagerTest, ABadFrameClosesTheLinkAfterTheSoundOnes) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes: as plain C strings, the first two would end at their
    // first character.
    for (const std::string& bad :
         {"\0\0\1\0\xff\xff\xff\xff"s, "\0\0\1\0\1\0\0\1"s, "\1\0\1\0\4\0\0\0junk"s}) {
        events_.clear();
        bodies_.clear();
        const auto server = ConnectTcp();
        server->Send(BuildFrame(kOpcode, "sound") + bad + BuildFrame(kOpcode, "too late"));
        // Waits until the peer has seen the client hang up, which shows that the client closed the
        // link and not the server.
        NextOf(server_closes_);
        StepUntilEvents(2);
        // Two more frames give the frame behind the bad one, or a second ending, the chance to
        // show up.
        Step(2);
        EXPECT_THAT(events_, ElementsAre("connected", testing::StartsWith("closed")));
        EXPECT_THAT(bodies_, ElementsAre("sound"));
        EXPECT_FALSE(net_.Isconnect(kLink));
    }
}

TEST_F(NetworkManagerTest, EachEndingIsReportedOnceAndAReplacementNotAtAll) {
    const auto replaced = ConnectTcp();
    const auto current = ConnectTcp();
    // The replaced connection is closed towards its server, but the game is not told: the events
    // below have no "closed" between the two "connected".
    NextOf(server_closes_);
    net_.Disconnect(kLink);
    // The second call finds no link and must not add another ending.
    net_.Disconnect(kLink);
    Step();
    EXPECT_THAT(events_, ElementsAre("connected", "connected", "closed, unregistered"));

    events_.clear();
    // Read before the listener goes. Nothing accepts on that port afterwards, so the connect
    // fails.
    const int port = listener_->port();
    listener_.reset();
    net_.Connect(kLink, kLoopback, port);
    EXPECT_TRUE(net_.Isconnect(kLink));
    StepUntilEvents(1);
    // An attempt that is refused at once adds no event, so the list still holds just the failure
    // from before.
    net_.Connect(kLink, kLoopback, -1);
    Step(2);
    EXPECT_THAT(events_, ElementsAre(testing::StartsWith("failed")));
    EXPECT_FALSE(net_.Isconnect(kLink));
}

TEST_F(NetworkManagerTest, WhatCannotBeReachedOrSentIsLoggedByKindAndQueuesNothing) {
    enum class Kind { kNone, kTcp, kUdp };
    const struct {
        Kind kind;
        std::vector<std::string> logged;
        std::vector<std::string> unlogged;
    } cases[] = {
        {Kind::kTcp,
         {" SocketClient >> 127.0.0.1    -1", "there is no port -1", " >> TCP SendMessage >> link =>  ",
          "client.connected----->>false"},
         {"Ipaddress length 0"}},
        {Kind::kUdp,
         {"udp Ipaddress length 0", " >> UDP SendMessage >> link =>  ", "SendMessage client == null"},
         {}},
        {Kind::kNone, {}, {"SendMessage"}},
    };
    // The cases run in this order on the same link name, and each must leave it unregistered for
    // the next. The last one makes no attempt at all and shows that sending on an unknown link
    // logs nothing.
    for (const auto& [kind, logged, unlogged] : cases) {
        const test::LogCapture log;
        if (kind == Kind::kTcp) {
            EXPECT_FALSE(net_.Connect(kLink, kLoopback, -1));
        } else if (kind == Kind::kUdp) {
            EXPECT_FALSE(net_.UdpConnect(kLink, kLoopback, -1));
        }
        // A refused attempt returns false but stays registered until a frame sweeps it out, so the
        // send below still finds a link and logs the loss.
        EXPECT_EQ(net_.Isconnect(kLink), kind != Kind::kNone) << "until the next sweep";
        net_.SendMessage(kLink, kOpcode, "lost");
        Step(2);
        for (const std::string& line : logged) EXPECT_THAT(log.text(), testing::HasSubstr(line));
        for (const std::string& line : unlogged)
            EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr(line)));
        EXPECT_THAT(events_, testing::IsEmpty());
        EXPECT_FALSE(net_.Isconnect(kLink));
    }
}

TEST_F(NetworkManagerTest, FramesGoOnWhileTheNameServerIsSlowAndItsAnswerIsToldAsBefore) {
    const std::string unknown = R"(cannot resolve "nowhere.example": Name or service not known)";
    // Covers the three outcomes of a lookup: an exception, an empty list, and an address that
    // leads to the local peers.
    const auto answer = [&](const std::string& host, int port) -> std::vector<Endpoint> {
        if (host == "nowhere.example") throw IoError(unknown);
        if (host == "empty.example") return {};
        return Resolve(kLoopback, port);
    };
    // With kFails a bad lookup is reported as an event, with kSilent it is merely logged. A failed
    // TCP link is already unregistered when its event arrives, while a UDP link is still there.
    const struct {
        bool udp;
        const char* host;
        Unresolved unresolved;
        std::vector<std::string> events;
        std::vector<std::string> logged;
    } cases[] = {
        {false, "game.example", Unresolved::kFails, {"connected"}, {}},
        {true, "game.example", Unresolved::kFails, {"connected"}, {}},
        {false, "nowhere.example", Unresolved::kFails, {"failed, unregistered"}, {unknown}},
        {false, "empty.example", Unresolved::kFails, {"failed, unregistered"}, {"Ipaddress length 0"}},
        {true, "nowhere.example", Unresolved::kFails, {"failed"}, {unknown, "udp Ipaddress length 0"}},
        {false, "nowhere.example", Unresolved::kSilent, {}, {unknown}},
        {true, "empty.example", Unresolved::kSilent, {}, {"udp Ipaddress length 0"}},
    };
    for (const auto& [udp, host, unresolved, events, logged] : cases) {
        const std::string label = std::string(udp ? "udp " : "tcp ") + host;
        test::SlowNameServer names(answer);
        const test::LogCapture log;
        events_.clear();
        EXPECT_TRUE(udp ? net_.UdpConnect(kLink, host, udp_.port(), unresolved)
                        : net_.Connect(kLink, host, listener_->port(), unresolved));
        test::WaitFor([&] { return names.askers().size() == 1; });
        // The lookup must run on another thread; on this one it would hold up the frames.
        EXPECT_NE(names.askers().front(), std::this_thread::get_id()) << label;
        // The name server has not answered yet, so these frames show that the game goes on and
        // that the link stays registered meanwhile.
        Step(3);
        EXPECT_TRUE(net_.Isconnect(kLink)) << label << ": until the answer";

        names.Answer();
        if (events.empty()) {
            // With no event to wait for, the lookup has to finish first. CatchUp and two frames
            // then give an unwanted event the chance to arrive.
            names.WaitUntilIdle();
            net_.CatchUp();
            Step(2);
        } else {
            StepUntilEvents(events.size());
            Step();  // A reliable-UDP connection that failed while it was polled goes in the next sweep.
        }
        EXPECT_EQ(events_, events) << label;
        for (const std::string& line : logged) EXPECT_THAT(log.text(), testing::HasSubstr(line)) << label;
        EXPECT_EQ(net_.Isconnect(kLink), events == std::vector<std::string>{"connected"}) << label;
        net_.Disconnect(kLink);
        Step();  // Its ending, before the next case listens.
    }
}

TEST_F(NetworkManagerTest, OverUdpFramesAreCutIntoPacketsAndJoinedAgain) {
    const Endpoint client = ConnectUdp();
    const std::string frame = BuildFrame(kOpcode, LongBody());
    // More than 1000 bytes make at least three packets of up to 500, so there is a middle one too.
    ASSERT_GT(frame.size(), 1000u);

    net_.SendMessage(kLink, kOpcode, LongBody());
    for (std::size_t offset = 0; offset < frame.size(); offset += 500) {
        const rudp::Packet packet = NextOf(packets_);
        EXPECT_EQ(static_cast<int>(packet.id), 134);
        // substr stops at the end of the frame, so the last packet may be shorter than 500 bytes.
        EXPECT_EQ(packet.payload, frame.substr(offset, 500));
    }

    // One packet holds a whole frame and the first three bytes of the next. The packet with a
    // foreign id in between must be ignored without breaking the join.
    udp_.Send(client, MessageId::kUser, BuildFrame(kOpcode, "joined") + frame.substr(0, 3));
    udp_.Send(client, MessageId{135}, "not ours");
    udp_.Send(client, MessageId::kUser, frame.substr(3));
    // Closes right behind the data, yet both bodies must still arrive. The event is a plain
    // "closed", as the link is still registered when the peer ends it.
    udp_.Close(client, true);
    StepUntilEvents(2);
    StepUntilBodies(2);
    EXPECT_THAT(bodies_, ElementsAre("joined", LongBody()));
    EXPECT_THAT(events_, ElementsAre("connected", "closed"));
}

TEST_F(NetworkManagerTest, AUdpServerHearsOfOurLeavingAndAFullOneFailsTheAttempt) {
    // Takes the only place that the server has.
    ConnectUdp();
    net_.UdpConnect("second", kLoopback, udp_.port());
    bool failed = false;
    // The callbacks may be set after the attempt has begun, because its outcome is delivered in a
    // later frame.
    NetworkManager::SetLink("second",
                            {.OnDisconnect = [] { FAIL(); }, .OnConnectFail = [&] { failed = true; }});
    test::WaitFor([&] { return Step(), !net_.Isconnect("second"); });
    EXPECT_TRUE(failed);

    net_.Disconnect(kLink);
    // The server must be told of the leaving, and not be left to notice the silence.
    EXPECT_EQ(NextOf(packets_).id, MessageId::kDisconnectionNotification);
    Step();
    EXPECT_THAT(events_, ElementsAre("connected", "closed, unregistered"));
}

TEST_F(NetworkManagerTest, TheNextManagerRoutesTheEndingsOfTheLastTcpFirst) {
    // Named after the reliable-UDP link, so that an order by name alone would put it first.
    const std::string tcp_link = "other";
    std::vector<std::string> heard;
    const auto note = [&](const std::string& event) { return [&heard, event] { heard.push_back(event); }; };
    NetworkManager::SetLink(tcp_link, {note("tcp connected"), note("tcp closed"), note("tcp failed")});
    NetworkManager::SetLink(kLink, {note("udp connected"), note("udp closed"), note("udp failed")});
    net_.UdpConnect(kLink, kLoopback, udp_.port());
    test::WaitFor([&] { return Step(), heard.size() == 1; });
    net_.Connect(tcp_link, kLoopback, listener_->port());
    const auto server = NextOf(accepted_);
    test::WaitFor([&] { return Step(), heard.size() == 2; });

    // From here on net_ refers to a destroyed manager, so the test goes through Instance(), which
    // brings up a new one without links.
    net_.object().DestroyNow();
    Step();
    EXPECT_THAT(heard, ElementsAre("udp connected", "tcp connected")) << "nobody routes without a manager";
    EXPECT_FALSE(NetworkManager::Instance().Isconnect(kLink));
    // The new manager's frame delivers both endings that were left over, TCP before UDP.
    Step();
    // The callbacks hold a reference to the local string, so those of this link are cleared before
    // it goes. The fixture's constructor replaces those of the other link.
    NetworkManager::SetLink(tcp_link, {});
    EXPECT_THAT(heard, ElementsAre("udp connected", "tcp connected", "tcp closed", "udp closed"));
}

TEST_F(NetworkManagerTest, AnOpcodesFirstDirectHandlerFixesItsRoute) {
    std::string heard;
    const auto note = [&](char mark) { return NetMessage(kForever, [&heard, mark] { heard += mark; }); };
    // Subscribes the hub to the opcode, delivers one event and returns the marks. The exchange
    // empties the string, so one call does not show up in the next.
    const auto receive = [&](opclient_t opcode) {
        const Subscription hub = Message::register_net_handle(opcode, note('h'));
        NetworkManager::AddEvent(kLink, {.opcode = opcode});
        Step(2);
        return std::exchange(heard, "");
    };

    EXPECT_EQ(receive(opclient_t::SMSG_BATTLE_OP), "");
    EXPECT_EQ(receive(opclient_t::SMSG_MATCH_BATTLE_RESULT), "h");
    // The handler is cancelled at once, yet the opcode stays on the direct route: the hub, which
    // heard it a line earlier, no longer does.
    DirectNetMessage::AddDirectNetEvent(opclient_t::SMSG_MATCH_BATTLE_RESULT, note('x')).Cancel();
    EXPECT_EQ(receive(opclient_t::SMSG_MATCH_BATTLE_RESULT), "");

    // The first handler asks for the hub to be served as well, and the second one's false does not
    // change that. The result is "h12": the hub first, then the direct handlers in the order they
    // were added.
    const Subscription first =
        DirectNetMessage::AddDirectNetEvent(opclient_t::SMSG_PLAYER_LOOK, note('1'), true);
    const Subscription second =
        DirectNetMessage::AddDirectNetEvent(opclient_t::SMSG_PLAYER_LOOK, note('2'), false);
    EXPECT_EQ(receive(opclient_t::SMSG_PLAYER_LOOK), "h12");
}

}  // namespace
}  // namespace game
