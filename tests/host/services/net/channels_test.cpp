/*
 * Runs the TCP, KCP and WebSocket channels, and the manager that keeps them by name, against peers
 * on loopback addresses. A typical test attaches a Recorder, connects, sends through a TextCodec
 * and pumps frames until the recorder has heard what it waits for, because handlers are told of
 * events in the main thread's frames. The peers written here work on threads of their own and
 * share atomics and a port with the test. Peer options have to be set before the client connects
 * or speaks. Other tests disturb the timing on purpose, with stalled threads, lossy links or
 * paused frames.
 */
#include <gmock/gmock.h>

#include <pthread.h>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <csignal>
#include <ctime>
#include <future>
#include <random>

#include "host/core/client_events.h"
#include "host/services/net/channel_inbox.h"
#include "host/services/net/client_network.h"
#include "host/services/net/kcp_channel.h"
#include "host/services/net/net_loop.h"
#include "host/services/net/net_manager.h"
#include "host/services/net/tcp_channel.h"
#include "host/services/net/web_socket.h"
#include "tests/engine/io/lossy/lossy_udp_proxy.h"
#include "tests/host/services/net/channel_fixture.h"

namespace Tavrin::Transport::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The lengths climb by 37 and wrap at 2500, so short and long texts mix: number 67 has 2480
// letters and number 68 has 17. The index at the end makes every text distinct, so a lost, doubled
// or swapped one shows up in a comparison. A text starts with a letter, not with the '#' that
// marks a number.
std::vector<std::string> Texts(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(
            std::string(static_cast<std::size_t>(1 + i * 37 % 2500), static_cast<char>('a' + i % 26)) +
            std::to_string(i));
    return texts;
}

using ::test::FailureOf;

/// Echoes what it receives in pieces of random size, so that messages arrive split and run together.
class SplittingEchoPeer {
public:
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns. The peer serves a single connection and its thread then ends.
    SplittingEchoPeer() {
        acceptor_.listen();
        thread_ = std::jthread([this] {
            boost::system::error_code error;
            asio::ip::tcp::socket socket(context_);
            acceptor_.accept(socket, error);
            if (error) return;
            // Both switches are read after the accept, so a test may set them on a running peer as
            // long as it does so before connecting.
            if (garbage) {
                // A negative length: bytes that can be no message of the codec.
                asio::write(socket,
                            asio::buffer(std::string("\xff\xff\xff\xfb"
                                                     "abcd",
                                                     8)),
                            error);
                // Keeps the connection open a little longer, so that the channel meets the bad
                // length before it meets the end of the stream.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return;
            }
            if (flood) {
                // A length far past the buffer, then bytes without end.
                const std::string header("\x7f\0\0\0", 4);
                // The length reads as 0x7f000000, about two thousand million bytes. The string
                // needs its explicit size of 4, since it would otherwise end at the first zero
                // byte.
                asio::write(socket, asio::buffer(header), error);
                const std::string chunk(1 << 20, 'f');
                // At most 12 MiB follow. The loop ends sooner if the channel hangs up, which makes
                // the write fail.
                for (int i = 0; i < 12 && !error; ++i) asio::write(socket, asio::buffer(chunk), error);
                socket.close(error);
                return;
            }
            // A fixed seed gives the same sequence of piece sizes on every run, though the reads
            // they cut up may still differ.
            std::mt19937 random(3);
            std::vector<char> buffer(65536);
            while (true) {
                // Returns as soon as some bytes are there, so one read may hold several messages
                // or part of one. The client's close ends the loop through the error.
                const std::size_t got = socket.read_some(asio::buffer(buffer), error);
                if (error) return;
                // Cuts what was read into pieces of 1 to 700 bytes without regard to message
                // borders. Text 67, with its 2480 letters and two digits, needs four pieces or
                // more.
                for (std::size_t at = 0; at < got;) {
                    const std::size_t piece = std::min<std::size_t>(
                        got - at, std::uniform_int_distribution<std::size_t>(1, 700)(random));
                    asio::write(socket, asio::buffer(buffer.data() + at, piece), error);
                    at += piece;
                }
            }
        });
    }
    ~SplittingEchoPeer() {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
    }

    // The acceptor is bound to port 0, so the system picks a free port and the real number has to
    // be asked for.
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
    std::atomic<bool> flood = false;
    std::atomic<bool> garbage = false;

private:
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_{context_, {asio::ip::make_address("127.0.0.1"), 0}};
    // Declared last so that it is destroyed first: its destructor joins the thread while the
    // context and the acceptor that the thread uses still exist.
    std::jthread thread_;
};

class TcpChannelTest : public ChannelTest {
protected:
    /// As PumpUntil, with frames back to back, so that the main thread answers within microseconds.
    template <class Condition>
    bool SpinUntil(Condition condition) {
        // The deadline turns a net loop that has stopped into a failed assertion instead of a test
        // that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. There is no sleep between frames, which keeps a processor busy for the whole
        // wait.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Pump();
        }
        return true;
    }
};

// Sends 200 texts without waiting in between and checks two orders apart from each other: that of
// the echoes and that in which the send tasks finish.
TEST_F(TcpChannelTest, MessagesArriveWholeAndInOrderAndSendsFinishInOrder) {
    SplittingEchoPeer peer;
    auto channel = std::make_shared<TCPChannel>("127.0.0.1", peer.port(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    const Task<> connected = channel->Connect();
    channel->AddOutput(recorder);  // Right after Connect: it still hears the activation.
    ASSERT_TRUE(PumpUntil([&] { return connected.IsCompleted(); }));
    ASSERT_FALSE(connected.IsFaulted()) << FailureOf(connected.Exception());
    EXPECT_TRUE(channel->IsConnected());

    const auto texts = Texts(200);
    std::vector<Task<>> sends;
    std::vector<int> finished;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        sends.push_back(channel->WriteAndFlush(texts[static_cast<std::size_t>(i)]));
        // The continuation takes the index by value, because the loop variable has moved on by the
        // time it runs.
        sends.back().ContinueWith([&finished, i](const Task<>&) { finished.push_back(i); });
    }
    ASSERT_TRUE(PumpUntil([&] { return recorder->messages().size() >= texts.size(); }));
    EXPECT_EQ(recorder->messages(), texts);
    EXPECT_EQ(recorder->heard.front(), "on");
    // An echo can come back only after its text has left, so with all the echoes here no send may
    // still be pending.
    ASSERT_EQ(finished.size(), texts.size());
    // The indices are distinct and there are as many as texts, so being sorted means exactly 0, 1,
    // 2 and so on up to 199.
    EXPECT_TRUE(std::is_sorted(finished.begin(), finished.end()));

    const Task<> closed = channel->Close();
    ASSERT_TRUE(PumpUntil([&] { return closed.IsCompleted(); }));
    // One more frame after the task has completed, for events of the close that are still to be
    // delivered.
    Pump();
    EXPECT_EQ(recorder->heard.back(), "off");
    EXPECT_EQ(recorder->disposed, 1);
    EXPECT_TRUE(channel->handlers().empty());
    // After a close both a send and a new connect come back already faulted, with no frame in
    // between. Whoever wants to connect again needs a new channel.
    EXPECT_TRUE(channel->WriteAndFlush(std::string("late")).IsFaulted());
    EXPECT_TRUE(channel->Connect().IsFaulted()) << "a closed channel stays closed";
}

TEST_F(TcpChannelTest, AFailedConnectFailsItsTaskAndIsReported) {
    asio::io_context context;
    // Bound but never listening: a connection there is refused, and no test beside this one is given the
    // port to listen on meanwhile, as it might be once the port were let go.
    asio::ip::tcp::socket unused(context, asio::ip::tcp::v4());
    unused.bind({asio::ip::make_address("127.0.0.1"), 0});
    const auto port = unused.local_endpoint().port();

    auto channel = std::make_shared<TCPChannel>("127.0.0.1", port, std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    const Task<> connected = channel->Connect();
    ASSERT_TRUE(PumpUntil([&] { return connected.IsCompleted(); }));
    EXPECT_TRUE(connected.IsFaulted());
    Pump();
    // One event in all: a connection that never opened gives the handlers an error but neither
    // "on" nor "off".
    ASSERT_EQ(recorder->heard.size(), 1u);
    EXPECT_THAT(recorder->heard[0], HasSubstr("cannot connect"));
    EXPECT_FALSE(channel->IsConnected());

    auto named = std::make_shared<TCPChannel>("localhost", port, std::make_unique<TextCodec>());
    // No frame runs before this check, so the refusal has to come from Connect itself and not from
    // a later lookup.
    EXPECT_TRUE(named->Connect().IsFaulted()) << "only numeric addresses";
}

// Sends the channel a length too large and then a negative one. Both must give the same three
// events, in order: activation, an error that names the cause, and the end.
TEST_F(TcpChannelTest, AFloodOrGarbageIsReportedAndEndsTheChannel) {
    for (const bool flood : {true, false}) {
        SplittingEchoPeer peer;
        peer.flood = flood;
        peer.garbage = !flood;
        auto channel = std::make_shared<TCPChannel>("127.0.0.1", peer.port(), std::make_unique<TextCodec>());
        auto recorder = std::make_shared<Recorder>();
        channel->AddOutput(recorder);
        channel->Connect();
        // Disposal is the last thing awaited here, so the whole list of events can be compared at
        // once afterwards.
        ASSERT_TRUE(PumpUntil([&] { return recorder->disposed == 1; }));
        EXPECT_THAT(recorder->heard,
                    ElementsAre("on", HasSubstr(flood ? "receive buffer" : "no message"), "off"));
        EXPECT_FALSE(channel->IsConnected());
    }
}

TEST_F(TcpChannelTest, AMessageMayFillTheReceiveBufferToTheLastByte) {
    // Four bytes of length and a body: exactly the buffer's size is taken, one byte more is not.
    for (const int size : {TCPChannel::kReceiveBufferSize, TCPChannel::kReceiveBufferSize + 1}) {
        SplittingEchoPeer peer;
        auto channel = std::make_shared<TCPChannel>("127.0.0.1", peer.port(), std::make_unique<TextCodec>());
        auto recorder = std::make_shared<Recorder>();
        channel->AddOutput(recorder);
        channel->Connect();
        ASSERT_TRUE(PumpUntil([&] { return channel->IsConnected(); }));
        // The four bytes of length count towards the buffer, so the body is four short of the size
        // under test: the whole frame is then exactly kReceiveBufferSize bytes, or one more.
        const std::string text(static_cast<std::size_t>(size - 4), 's');
        channel->WriteAndFlush(text);
        const bool fits = size == TCPChannel::kReceiveBufferSize;
        // A text that fits gives two events, "on" and the text itself. One that does not gives
        // three: "on", the error and "off".
        ASSERT_TRUE(PumpUntil([&] { return recorder->heard.size() >= (fits ? 2u : 3u); })) << size;
        if (fits) {
            EXPECT_EQ(recorder->messages(), std::vector{text});
            EXPECT_TRUE(channel->IsConnected());
        } else {
            EXPECT_THAT(recorder->heard, ElementsAre("on", HasSubstr("receive buffer"), "off"));
            EXPECT_EQ(LogCount("[INFO] 缓冲池炸了"), 1) << "an information line of the launcher's own";
        }
    }
}

/// Stops the net loop's thread for 300 µs at a time, at points a few microseconds of its work apart, as a
/// busy machine's scheduler may: whatever the main thread does meanwhile then falls between two steps of the
/// loop's work, wherever they are.
class LoopStalls {
public:
    LoopStalls() {
        // The handle is taken on the loop's own thread, since pthread_kill has to aim at that
        // thread alone. It must be stored before the signalling thread below starts to use it.
        NetLoop().Invoke([this] { loop_ = pthread_self(); });
        struct sigaction stall {};
        // A signal handler is a plain function, so the lambda may capture nothing, and what it
        // does is limited to calls allowed inside a handler: nanosleep and a store to an atomic.
        stall.sa_handler = [](int) {
            const timespec pause{.tv_sec = 0, .tv_nsec = 300'000};
            nanosleep(&pause, nullptr);
            // Set after the pause and not before, so that the next signal is sent only once this
            // stall is over.
            stalled_.store(true);
        };
        // System calls that can be restarted go on after the handler instead of failing with
        // EINTR, so the loop sees a delay rather than an error.
        stall.sa_flags = SA_RESTART;
        sigemptyset(&stall.sa_mask);
        // The action in force until now is kept in before_, for the destructor to put back.
        sigaction(SIGUSR2, &stall, &before_);
        thread_ = std::jthread([this](const std::stop_token& stop) {
            std::mt19937 random(7);
            while (!stop.stop_requested()) {
                // Cleared before the signal goes out. Cleared afterwards, it could wipe out the
                // handler's answer, and the wait below would go on for a stall already over.
                stalled_.store(false);
                pthread_kill(loop_, SIGUSR2);
                while (!stalled_.load() && !stop.stop_requested()) std::this_thread::yield();
                const auto resume = std::chrono::steady_clock::now() +
                                    std::chrono::microseconds(std::uniform_int_distribution(0, 20)(random));
                // Spins through the 0 to 20 microseconds, because a sleep would overshoot such a
                // short time and the stalls would no longer fall close together.
                while (std::chrono::steady_clock::now() < resume) {
                }
            }
        });
    }
    ~LoopStalls() {
        // The signalling thread ends before the old action returns: under its default action
        // SIGUSR2 would end the whole process.
        thread_.request_stop();
        thread_.join();
        sigaction(SIGUSR2, &before_, nullptr);
    }
    LoopStalls(const LoopStalls&) = delete;
    LoopStalls& operator=(const LoopStalls&) = delete;

private:
    // Static because the handler has no object to reach it through. Two LoopStalls alive at once
    // would therefore share it, and the signal's action as well.
    static inline std::atomic<bool> stalled_ = false;
    pthread_t loop_{};
    struct sigaction before_ {};
    std::jthread thread_;
};

TEST_F(TcpChannelTest, AChannelLetGoOfAsSoonAsItEndsLeavesTheNetLoopRunning) {
    // The peer hangs up at once, and the channel's only holder lets go of it as soon as its handler has
    // heard the end: the net loop's thread, stopped just after it handed the end over, may then be the last
    // to hold the channel. Every later channel must still connect.
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), 0});
    acceptor.listen();
    // Declared after the acceptor and outside the loop, so the stalls go on through all the rounds
    // and end before the context goes.
    const LoopStalls stalls;
#ifdef __SANITIZE_THREAD__
    // The thread sanitizer holds a signal back until the thread next calls into the library, so that there
    // the stalls fall only between calls and each round takes a hundred times as long.
    constexpr int kRounds = 30;
#else
    // Whether a stall hits the few microseconds that matter is a matter of chance, so the test
    // needs many rounds to make a hit likely.
    constexpr int kRounds = 300;
#endif
    for (int round = 0; round < kRounds; ++round) {
        auto channel = std::make_shared<TCPChannel>("127.0.0.1", acceptor.local_endpoint().port(),
                                                    std::make_unique<TextCodec>());
        auto recorder = std::make_shared<Recorder>();
        channel->AddOutput(recorder);
        const Task<> connected = channel->Connect();
        ASSERT_TRUE(SpinUntil([&] { return connected.IsCompleted(); }))
            << "the net loop stopped in round " << round;
        ASSERT_FALSE(connected.IsFaulted()) << FailureOf(connected.Exception());
        asio::ip::tcp::socket peer(context);
        // The system completes the handshake from the listen queue, which is why the connect could
        // finish before this accept takes the connection.
        acceptor.accept(peer);
        peer.close();
        ASSERT_TRUE(SpinUntil([&] { return recorder->disposed == 1; })) << "round " << round;
        // Gives up the test's reference right after the disposal was heard. If the loop's thread
        // still holds one, the channel's destructor runs on that thread.
        channel.reset();
    }
}

// Neither channel is connected and none needs to be: the request is refused at once, and the text
// of the error shows that the awaited reply is the reason.
TEST_F(ChannelTest, OnlyTheWebSocketPairsRepliesByType) {
    const std::shared_ptr<IChannel> channels[] = {
        std::make_shared<TCPChannel>("127.0.0.1", 1, std::make_unique<TextCodec>()),
        std::make_shared<KCPChannel>(1, "127.0.0.1", 1, std::make_unique<TextCodec>()),
    };
    for (const auto& channel : channels) {
        const Task<int> reply = channel->WriteAndFlush<int>(std::string("?"));
        ASSERT_TRUE(reply.IsFaulted());
        EXPECT_THAT(FailureOf(reply.Exception()), HasSubstr("cannot wait for a reply"));
    }
}

TEST_F(ChannelTest, AMessageTheCodecRefusesFailsItsSendInsteadOfItsCaller) {
    WebSocketEchoPeer peer;
    auto web = std::make_shared<Web::WebSocket>(peer.url(), std::make_unique<TextCodec>());
    // An unconnected WebSocket refuses its sends for that reason alone, so this one is connected
    // first to let the message get as far as the codec.
    web->Connect();
    const std::shared_ptr<IChannel> channels[] = {
        std::make_shared<TCPChannel>("127.0.0.1", 1, std::make_unique<TextCodec>()),
        std::make_shared<KCPChannel>(1, "127.0.0.1", 1, std::make_unique<TextCodec>()),
        web,
    };
    for (const auto& channel : channels) {
        Task<> sent;
        // The message travels as a std::any, and a double is none of the types the codec casts to.
        // The cast's exception has to end up in the task instead of passing through the call.
        ASSERT_NO_THROW(sent = channel->WriteAndFlush(2.5)) << "the text codec knows no fractions";
        ASSERT_TRUE(sent.IsFaulted());
        EXPECT_THROW(std::rethrow_exception(sent.Exception()), std::bad_any_cast);
    }
    web->Close();
}

TEST_F(ChannelTest, AMessageTheCodecCannotReadIsReportedAndTheNextOneStillArrives) {
    SplittingEchoPeer tcp;
    // The number 5 is the KCP conversation, which peer and channel must share for their datagrams
    // to be matched.
    KcpEchoPeer kcp(5);
    WebSocketEchoPeer web;
    const std::shared_ptr<IChannel> channels[] = {
        std::make_shared<TCPChannel>("127.0.0.1", tcp.port(), std::make_unique<TextCodec>()),
        std::make_shared<KCPChannel>(5, "127.0.0.2", kcp.port(), std::make_unique<TextCodec>()),
        std::make_shared<Web::WebSocket>(web.url(), std::make_unique<TextCodec>()),
    };
    for (const auto& channel : channels) {
        auto recorder = std::make_shared<Recorder>();
        channel->AddOutput(recorder);
        channel->Connect();
        // Being connected is not enough to go on: a KCP channel says so as soon as Connect
        // returns, while "on" arrives with a later frame.
        ASSERT_TRUE(PumpUntil([&] { return channel->IsConnected() && !recorder->heard.empty(); }));
        channel->WriteAndFlush(std::string("#x"));  // Echoed, it reads as a number that is none.
        channel->WriteAndFlush(std::string("after"));
        ASSERT_TRUE(PumpUntil([&] { return !recorder->messages().empty(); }));
        // The unreadable message takes its own place in the order, as an error between the
        // activation and the next text, and there is no "off": the channel goes on.
        EXPECT_THAT(recorder->heard, ElementsAre("on", HasSubstr("error: "), "after"));
        channel->Close();
    }
}

/// A TCP peer that sends numbers without end, 64 messages to a write, so that it outruns any reader.
class StreamingPeer {
public:
    StreamingPeer() {
        acceptor_.listen();
        thread_ = std::jthread([this] {
            asio::ip::tcp::socket socket(context_);
            boost::system::error_code error;
            acceptor_.accept(socket, error);
            if (error) return;
            StreamNumbers(
                [&](const std::string& batch) {
                    // This write blocks once the reader stops and the sockets' buffers are full,
                    // so the count of what was written stands still. Returning false on an error
                    // ends the stream.
                    asio::write(socket, asio::buffer(batch), error);
                    return !error;
                },
                64, written);
        });
    }
    ~StreamingPeer() {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
    }

    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
    // Counted on the peer's thread while the test reads it, hence the atomic.
    std::atomic<std::uint64_t> written = 0;

private:
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_{context_, {asio::ip::make_address("127.0.0.1"), 0}};
    std::jthread thread_;
};

TEST_F(ChannelTest, APeerThatStreamsSmallMessagesIsReadNoFasterThanTheFramesTakeThem) {
    // Beyond what the channel may hold, the peer can only fill the sockets' buffers, or the KCP windows.
    constexpr std::uint64_t kMostWrittenUnread = std::uint64_t{32} << 20;
    constexpr std::uint64_t kMostSentUnacknowledged = std::uint64_t{1} << 20;
    for (const std::string kind : {"tcp", "websocket", "kcp"}) {
        // Just one of the three is filled in a turn. They are declared before the channel, so the
        // channel's pointer goes before the peer it talks to.
        std::optional<StreamingPeer> tcp;
        std::optional<WebSocketEchoPeer> web;
        std::optional<KcpEchoPeer> kcp;
        std::shared_ptr<IChannel> channel;
        // Points into the peer of this turn, so it must not be used beyond it.
        const std::atomic<std::uint64_t>* written = nullptr;
        if (kind == "tcp") {
            tcp.emplace();
            channel = std::make_shared<TCPChannel>("127.0.0.1", tcp->port(), std::make_unique<TextCodec>());
            written = &tcp->written;
        } else if (kind == "websocket") {
            web.emplace();
            web->stream = true;
            channel = std::make_shared<Web::WebSocket>(web->url(), std::make_unique<TextCodec>());
            written = &web->written;
        } else {
            kcp.emplace(6);
            kcp->stream = true;
            channel =
                std::make_shared<KCPChannel>(6, "127.0.0.2", kcp->port(), std::make_unique<TextCodec>());
            written = &kcp->written;
        }
        auto recorder = std::make_shared<Recorder>();
        channel->AddOutput(recorder);
        channel->Connect();
        if (kind == "kcp") channel->WriteAndFlush(std::string("go"));  // The peer learns where to send.
        ASSERT_TRUE(PumpUntil([&] { return !recorder->messages().empty(); })) << kind;

        // No frame runs for a while: the channel stops reading, so the peer stops getting rid of its bytes.
        std::this_thread::sleep_for(3s);
        const std::uint64_t unread = *written;
        EXPECT_LT(unread, kind == "kcp" ? kMostSentUnacknowledged : kMostWrittenUnread) << kind;
        const std::size_t before = recorder->heard.size();
        Pump();
        // However many messages piled up during the pause, a single frame hands over no more than
        // this number, so a backlog cannot hold up a frame for long.
        EXPECT_LE(recorder->heard.size() - before, static_cast<std::size_t>(ChannelInbox::kDeliveredPerFrame))
            << kind;

        // Frames take the messages in order, and reading goes on as they do.
        ASSERT_TRUE(PumpUntil([&] { return *written > unread + (1 << 20); })) << kind;
        const auto messages = recorder->messages();
        // The peer counts up from 0, so message i must read as the number i. One that was lost,
        // repeated or moved would break the match from there on.
        for (std::size_t i = 0; i < messages.size(); ++i) ASSERT_EQ(messages[i], std::to_string(i)) << kind;
        EXPECT_EQ(recorder->heard.front(), "on");
        channel->Close();
        Pump();
    }
}

class KcpChannelTest : public ChannelTest {};

// The proxy drops and doubles a fifth of the datagrams and delays them by up to 30 ms, so they can
// also overtake one another. The channel still has to hand over the 150 texts once and in order.
TEST_F(KcpChannelTest, MessagesArriveWholeAndInOrderThroughALossyProxy) {
    KcpEchoPeer peer(9);
    ::test::LossyUdpProxy proxy(
        peer.port(), {.loss = 0.2, .duplication = 0.2, .max_delay_ms = 30},
        {.server_address = "127.0.0.2", .front_address = "127.0.0.2", .reuse_front = true});
    auto channel = std::make_shared<KCPChannel>(9, "127.0.0.2", proxy.port(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    EXPECT_FALSE(channel->IsConnected());
    EXPECT_EQ(channel->uri(), "");
    const auto texts = Texts(150);
    channel->WriteAndFlush(texts[0]);  // Before Connect: it waits for the first pass.
    ASSERT_FALSE(channel->Connect().IsFaulted());
    EXPECT_TRUE(channel->IsConnected());
    EXPECT_EQ(channel->min_rto(), 10) << "not the 30 ms that no-delay alone leaves";
    // Starts at 1 because the first text was already queued before Connect.
    for (std::size_t i = 1; i < texts.size(); ++i) channel->WriteAndFlush(texts[i]);

    ASSERT_TRUE(PumpUntil([&] { return recorder->messages().size() >= texts.size(); }));
    EXPECT_EQ(recorder->messages(), texts);
    EXPECT_EQ(recorder->heard.front(), "on");
    // Guards the test itself: had the proxy lost nothing, the comparison above would say nothing
    // about sending again.
    EXPECT_GT(proxy.dropped(), 0);
    EXPECT_EQ(channel->uri(), "127.0.0.2:" + std::to_string(proxy.port()));

    const auto before = recorder->heard.size();
    channel->Close();
    // The second close must add no events of its own: the wait below expects two in all, in either
    // order.
    channel->Close();
    ASSERT_TRUE(PumpUntil([&] { return recorder->heard.size() >= before + 2; }));
    // The receive that the close cut short is reported too.
    EXPECT_THAT(
        std::vector(recorder->heard.begin() + static_cast<std::ptrdiff_t>(before), recorder->heard.end()),
        testing::UnorderedElementsAre("off", HasSubstr("cannot receive")));
    EXPECT_FALSE(channel->IsConnected());
}

/// A KCP server written out by hand, since the transport sends no empty message: once the client has spoken,
/// it pushes an empty message and then a text, again and again until the client's acknowledgements would stop
/// a real server (it reads none).
class EmptyMessagePeer {
public:
    explicit EmptyMessagePeer(std::uint32_t conversation) {
        socket_.open(asio::ip::udp::v4());
        socket_.set_option(asio::ip::udp::socket::reuse_address(true));
        socket_.bind({asio::ip::make_address("127.0.0.2"), ::test::FreePort()});
        // Lets the receive loop in the thread stop when nothing is waiting, so that the same
        // thread can go on to send.
        socket_.non_blocking(true);
        const std::string after = Framed("after");
        // Serial 0 carries no data and serial 1 carries the text. Both go into one datagram, so
        // the client finds the text queued right behind the empty message.
        datagram_ = Push(conversation, 0, {});
        const auto second = Push(conversation, 1, std::vector<std::uint8_t>(after.begin(), after.end()));
        datagram_.insert(datagram_.end(), second.begin(), second.end());
        thread_ = std::jthread([this](const std::stop_token& stop) {
            std::vector<std::uint8_t> buffer(2048);
            asio::ip::udp::endpoint client;
            bool spoken = false;
            while (!stop.stop_requested()) {
                boost::system::error_code error;
                // Takes in all that is waiting and keeps nothing but the sender's address. The
                // comma runs the receive first and then tests its error, so the first failed
                // receive ends the loop.
                for (; socket_.receive_from(asio::buffer(buffer), client, 0, error), !error;) spoken = true;
                // The same serials go out every 20 ms. KCP drops those it has already taken, so
                // the repeats cover a lost datagram without giving the handlers the messages
                // twice.
                if (spoken) socket_.send_to(asio::buffer(datagram_), client, 0, error);
                std::this_thread::sleep_for(20ms);
            }
        });
    }

    std::uint16_t port() const { return socket_.local_endpoint().port(); }

private:
    /// A push segment of a whole message: conversation, command 81, no further fragment, window 128, serial.
    static std::vector<std::uint8_t> Push(std::uint32_t conversation, std::uint8_t serial,
                                          const std::vector<std::uint8_t>& data) {
        // A KCP header has 24 bytes, and the fields not set below, such as the fragment number and
        // the time stamp, stay zero.
        std::vector<std::uint8_t> segment(24, 0);
        // KCP writes its numbers with the lowest byte first, so conversation 11 becomes the bytes
        // 11, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            segment[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(conversation >> (8 * i));
        segment[4] = 81;
        segment[6] = 128;
        segment[12] = serial;
        // Fills only the lowest byte of the length, which limits the data to 255 bytes. The serial
        // above has the same limit.
        segment[20] = static_cast<std::uint8_t>(data.size());
        segment.insert(segment.end(), data.begin(), data.end());
        return segment;
    }

    asio::io_context context_;
    asio::ip::udp::socket socket_{context_};
    std::vector<std::uint8_t> datagram_;
    std::jthread thread_;
};

TEST_F(KcpChannelTest, AnEmptyMessageGoesToTheCodecAndTheNextOneStillArrives) {
    EmptyMessagePeer peer(11);
    auto channel = std::make_shared<KCPChannel>(11, "127.0.0.2", peer.port(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    ASSERT_FALSE(channel->Connect().IsFaulted());
    channel->WriteAndFlush(std::string("hello"));  // The server learns where to send.
    ASSERT_TRUE(PumpUntil([&] { return !recorder->messages().empty(); }));
    // The empty message must show up as an event with an empty text. Had it been skipped or taken
    // for "nothing there yet", the list would be shorter or the text after it would never come.
    EXPECT_THAT(recorder->heard, ElementsAre("on", "", "after"))
        << "the text codec reads no bytes as no text";
    channel->Close();
    Pump();
}

TEST_F(KcpChannelTest, SilenceIsReportedPassAfterPassOnlyOnceTheServerHasSpoken) {
    KcpEchoPeer peer(4);
    auto channel = std::make_shared<KCPChannel>(4, "127.0.0.2", peer.port(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    channel->Timeout(50);
    // Muted before Connect, so the server's first word cannot slip in ahead of the silent stretch.
    peer.mute = true;
    channel->Connect();
    channel->WriteAndFlush(std::string("anyone?"));
    // Four times the time-out of 50 ms, so a check that did not wait for the server's first word
    // would have reported by now.
    std::this_thread::sleep_for(200ms);
    Pump();
    EXPECT_THAT(recorder->heard, ElementsAre("on")) << "no time-out before a first datagram";

    peer.mute = false;
    ASSERT_TRUE(PumpUntil([&] { return !recorder->messages().empty(); }));
    peer.mute = true;
    // Three reports show that the silence is told again and again, and that the first one does not
    // end the channel.
    ASSERT_TRUE(PumpUntil([&] {
        return std::count_if(recorder->heard.begin(), recorder->heard.end(), [](const std::string& event) {
                   return event.find("silent") != std::string::npos;
               }) >= 3;
    }));
    channel->Timeout(0);
    Pump();
    std::this_thread::sleep_for(20ms);  // Any pass already under way reports once more.
    Pump();
    // The count is taken after the stray report had its chance. The 100 ms that follow would hold
    // two more periods of the old time-out.
    const auto reported = recorder->heard.size();
    std::this_thread::sleep_for(100ms);
    Pump();
    EXPECT_EQ(recorder->heard.size(), reported) << "a time-out of 0 turns the check off";
}

class WebSocketTest : public ChannelTest {};

TEST_F(WebSocketTest, EchoesMessagesAndPairsTypedRequestsWithTheirReplies) {
    WebSocketEchoPeer peer;
    auto channel = std::make_shared<Web::WebSocket>(peer.url(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    EXPECT_TRUE(channel->WriteAndFlush(std::string("early")).IsFaulted()) << "never connected";
    EXPECT_TRUE(channel->WriteAndFlush<int>(4).IsFaulted()) << "a request that cannot leave";
    const Task<> connected = channel->Connect();
    const Task<> early = channel->WriteAndFlush(std::string("while opening"));
    ASSERT_TRUE(PumpUntil([&] { return connected.IsCompleted(); }));
    ASSERT_FALSE(connected.IsFaulted());
    EXPECT_TRUE(channel->IsConnected());
    ASSERT_TRUE(PumpUntil([&] { return recorder->messages().size() == 1; }));
    EXPECT_FALSE(early.IsFaulted()) << "a send made while the connection opened waits for it";
    EXPECT_THAT(recorder->heard, ElementsAre("on", "while opening"));
    // Drops the text just received, so that the recorder's messages can be compared with the list
    // of texts from its start.
    recorder->heard.pop_back();

    auto texts = Texts(100);
    for (const auto& text : texts) channel->WriteAndFlush(text);
    ASSERT_TRUE(PumpUntil([&] { return recorder->messages().size() >= texts.size(); }));
    EXPECT_EQ(recorder->messages(), texts);
    // The request that never left waits for nothing: the first number is the handlers'.
    channel->WriteAndFlush(3);
    texts.push_back("#3");
    ASSERT_TRUE(PumpUntil([&] { return recorder->messages().size() >= texts.size(); }));
    EXPECT_EQ(recorder->messages(), texts);

    // Both wait for the next number; it answers them and not the handlers. The next one reaches the handlers.
    const Task<int> first = channel->WriteAndFlush<int>(5);
    // Its own echo is a text and cannot answer a request for a number, so it completes with the 5
    // that comes back for the request before it.
    const Task<int> second = channel->WriteAndFlush<int>(std::string("not a number"));
    ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_EQ(first.Result(), 5);
    EXPECT_EQ(second.Result(), 5);
    // The 5 went to the two requests, so the only message added for the handlers is the text.
    ASSERT_TRUE(PumpUntil([&] { return recorder->messages().size() == texts.size() + 1; }));
    EXPECT_EQ(recorder->messages().back(), "not a number");
    channel->WriteAndFlush(6);
    ASSERT_TRUE(PumpUntil([&] { return recorder->messages().size() == texts.size() + 2; }));
    EXPECT_EQ(recorder->messages().back(), "#6");

    // The reply asked for is a string, so the echoed number does not complete the task and it is
    // still open when the channel closes.
    const Task<std::string> unanswered = channel->WriteAndFlush<std::string>(7);  // The echo is a number.
    Pump();
    channel->Close();
    ASSERT_TRUE(PumpUntil([&] { return unanswered.IsCompleted(); }));
    EXPECT_TRUE(unanswered.IsFaulted()) << "a request cannot outlive its connection";
    EXPECT_EQ(recorder->heard.front(), "on");
    EXPECT_EQ(recorder->heard.back(), "off");
}

// Three ways to fail: a peer that garbles its answer, a wss address and a ws address on port 1.
// All must look the same to the handlers, an error and then "off" with no "on" before it.
TEST_F(WebSocketTest, AFailedConnectIsReportedWithoutActivation) {
    WebSocketEchoPeer peer;
    peer.garble = true;
    for (const std::string& url :
         {peer.url(), std::string("wss://127.0.0.1:1/"), std::string("ws://127.0.0.1:1/")}) {
        auto channel = std::make_shared<Web::WebSocket>(url, std::make_unique<TextCodec>());
        auto recorder = std::make_shared<Recorder>();
        channel->AddOutput(recorder);
        const Task<> connected = channel->Connect();
        ASSERT_TRUE(PumpUntil([&] { return recorder->heard.size() >= 2; })) << url;
        // Unlike a TCP channel, this task completes without a fault when the connection fails. A
        // caller has to ask IsConnected or listen to the handlers to learn how it went.
        EXPECT_TRUE(connected.IsCompleted() && !connected.IsFaulted()) << "the attempt has ended";
        EXPECT_THAT(recorder->heard, ElementsAre(HasSubstr("cannot open"), "off")) << url;
        EXPECT_FALSE(channel->IsConnected());
        const Task<> sent = channel->WriteAndFlush(std::string("x"));
        ASSERT_TRUE(PumpUntil([&] { return sent.IsCompleted(); }));
        EXPECT_TRUE(sent.IsFaulted());
    }
}

TEST_F(WebSocketTest, AServerThatNeverAnswersTheUpgradeIsGivenUpWithoutHoldingTheFrames) {
    WebSocketEchoPeer peer;
    peer.silent = true;
    auto channel = std::make_shared<Web::WebSocket>(peer.url(), std::make_unique<TextCodec>());
    auto recorder = std::make_shared<Recorder>();
    channel->AddOutput(recorder);
    const Task<> connected = channel->Connect();
    const Task<> sent = channel->WriteAndFlush(std::string("anyone?"));
    // Looked at before any frame has run: had Connect waited for the upgrade, the peer would have
    // given up by now.
    EXPECT_EQ(peer.given_up, 0) << "the attempt returned only once the server had given up";
    EXPECT_FALSE(connected.IsCompleted());

    // The attempt is given up after 10 s, so this wait is allowed 25 s.
    ASSERT_TRUE(PumpUntil([&] { return connected.IsCompleted(); }, std::chrono::seconds(25)));
    Pump();
    EXPECT_THAT(recorder->heard, ElementsAre(HasSubstr("no answer within 10 s"), "off"));
    EXPECT_TRUE(sent.IsFaulted()) << "the send waited for a connection that never opened";
    EXPECT_FALSE(channel->IsConnected());
    ASSERT_TRUE(PumpUntil([&] { return peer.left_by_client == 1; }));
    EXPECT_EQ(peer.given_up, 0) << "the client let the connection go first";

    // A close given while an attempt is under way ends it at once, as a close.
    recorder->heard.clear();
    const Task<> again = channel->Connect();
    channel->Close();
    // Five seconds are less than the 10 s after which an attempt is given up, so completing in
    // time shows that the close ended it and not the limit.
    ASSERT_TRUE(PumpUntil([&] { return again.IsCompleted(); }, std::chrono::seconds(5)));
    Pump();
    EXPECT_THAT(recorder->heard, ElementsAre("off"));
}

class NetManagerTest : public ChannelTest {
protected:
    // A manager of the test's own, apart from the one the launcher uses, so names registered here
    // do not show up there.
    NetManager manager_;
};

TEST_F(NetManagerTest, OneNameIsOneChannel) {
    KcpEchoPeer peer(3);
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    const auto a = manager_.OnConnectKcpSocket<TextCodec>("battle", 3, "127.0.0.2", peer.port(), {first});
    // Same name, same type: the request gets the channel that is already there, and its recorder
    // is ignored.
    const auto b = manager_.OnConnectKcpSocket<TextCodec>("battle", 3, "127.0.0.2", peer.port(), {second});
    ASSERT_TRUE(a.IsCompleted() && b.IsCompleted());
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_EQ(a.Result()->handlers().size(), 1u) << "the second request's handlers are not added";
    EXPECT_EQ(manager_.GetChannel("battle"), a.Result());
    EXPECT_EQ(Client::Network::GetChannel("battle"), nullptr) << "the launcher's own manager has none";

    const auto web = manager_.OnConnectWebSocket<TextCodec>("battle", "ws://127.0.0.1:1/");
    ASSERT_TRUE(web.IsFaulted());
    // The name is held by a KCP channel, which cannot be handed out as a WebSocket. The request
    // fails and leaves the registered channel in its place.
    EXPECT_THROW(std::rethrow_exception(web.Exception()), std::bad_cast);
    EXPECT_EQ(manager_.GetChannel("battle"), a.Result());

    Client::Events::Notify("APP_QUIT");
    Pump();
    EXPECT_FALSE(a.Result()->IsConnected());
    EXPECT_EQ(manager_.GetChannel("battle"), a.Result()) << "quitting closes but keeps them";

    // Closing a name that was never registered counts as done, not as an error.
    EXPECT_FALSE(manager_.CloseConnect("never").IsFaulted());
    const Task<> closed = manager_.CloseConnect("battle");
    ASSERT_TRUE(PumpUntil([&] { return closed.IsCompleted(); }));
    EXPECT_EQ(manager_.GetChannel("battle"), nullptr);
    const auto again = manager_.OnConnectKcpSocket<TextCodec>("battle", 3, "127.0.0.2", peer.port());
    // The first task still holds the old channel, so the new one cannot have been given the same
    // address and the comparison is sound.
    EXPECT_NE(again.Result(), a.Result());
}

TEST_F(NetManagerTest, AChannelThePeerEndedIsClosedAndForgottenOnTheMainThread) {
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor(context, {asio::ip::make_address("127.0.0.1"), 0});
    acceptor.listen();
    std::jthread hang_up([&] {
        asio::ip::tcp::socket socket(context);
        // The socket is local to the lambda, so it closes as soon as the accept has returned.
        acceptor.accept(socket);  // And gone at once.
    });
    auto recorder = std::make_shared<Recorder>();
    manager_.OnConnectTcpSocket<TextCodec>("gate", "127.0.0.1", acceptor.local_endpoint().port(), {recorder});
    ASSERT_TRUE(PumpUntil([&] { return recorder->disposed == 1; }));

    // The socket thread is held until the close's continuation waits, so that it cannot come too late.
    std::promise<void> hold;
    // Blocks the loop's thread until the promise is kept. A shared future is used since it can be
    // copied along with the posted work.
    NetLoop().Post([held = hold.get_future().share()] { held.wait(); });
    const Task<> closed = manager_.CloseConnect("gate");
    std::atomic<bool> on_main = false;
    // The main thread's id is taken here, while the lambda is being made, and compared with that
    // of the thread that later runs it.
    closed.ContinueWith([&, main = std::this_thread::get_id()](const Task<>&) {
        on_main = std::this_thread::get_id() == main;
    });
    // Released only after the continuation is attached. Earlier, the close might have completed
    // first, and the continuation would not show where a completion runs.
    hold.set_value();
    ASSERT_TRUE(PumpUntil([&] { return closed.IsCompleted(); }));
    EXPECT_TRUE(on_main) << "the registry is the main thread's";
    EXPECT_EQ(manager_.GetChannel("gate"), nullptr);
}

TEST_F(NetManagerTest, AFailedConnectLeavesTheChannelRegistered) {
    auto failed = manager_.OnConnectTcpSocket<TextCodec>("game", "not an address", 1);
    ASSERT_TRUE(failed.IsFaulted());
    ASSERT_NE(manager_.GetChannel("game"), nullptr);
    // The name already has a channel, so this task succeeds although nothing is connected. Success
    // here means that the channel was found, not that it can be used.
    const auto again = manager_.OnConnectTcpSocket<TextCodec>("game", "not an address", 1);
    ASSERT_FALSE(again.IsFaulted()) << "handed out as it is, without connecting";
    EXPECT_EQ(again.Result(), manager_.GetChannel("game"));
}

}  // namespace
}  // namespace Tavrin::Transport::test
