/*
 * Runs real TCP streams over the loopback interface against a listener that each test gets afresh.
 * Stream handlers turn what happens into event names on a queue and collect bytes in a string,
 * while the listener queues the streams it accepts. The test thread waits on these queues with
 * NextOf. It reads a byte string only after "closed" has come out of the matching queue, since the
 * strings have no lock of their own.
 */
#include "engine/io/tcp.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/guard.h"
#include "engine/io/io_error.h"
#include "tests/engine/io/wait_for.h"
#include "tests/support/free_port.h"

namespace engine::io {
namespace {

using test::NextOf;

class TcpTest : public testing::Test {
protected:
    // The handlers hold references, so both arguments have to outlive the stream.
    TcpHandlers Recording(ConcurrentQueue<std::string>& events, std::string& received) {
        return {.on_connect = [&] { events.Push("connected"); },
                .on_connect_fail = [&] { events.Push("failed"); },
                .on_data = [&](std::string_view bytes) { received += bytes; },
                .on_close = [&] { events.Push("closed"); }};
    }

    std::unique_ptr<TcpStream> Connect(std::uint16_t port) {
        return std::make_unique<TcpStream>(loop_, Resolve("localhost", port),
                                           Recording(client_events_, at_client_));
    }

    // Members are destroyed from the last up: the listener, unclaimed streams, the loop, and
    // finally the strings and queues that handlers write to.
    ConcurrentQueue<std::string> client_events_, server_events_;
    std::string at_client_, at_server_;
    EventLoop loop_;
    ConcurrentQueue<std::unique_ptr<TcpStream>> accepted_;
    // On a port that the system hands to nobody else once the listener lets it go: on one of its own, a test
    // running beside this one could be given it and accept a connection that must be refused.
    std::optional<TcpListener> listener_{std::in_place, loop_, Endpoint{"127.0.0.1", test::FreePort()},
                                         [this](auto stream) { accepted_.Push(std::move(stream)); }};
};

TEST_F(TcpTest, DeliversEverythingSentBeforeClosingInOrder) {
    auto client = Connect(listener_->port());
    ASSERT_EQ(NextOf(client_events_), "connected");
    std::string sent;
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 1 to 99,302 bytes, about 9.9 MB in all. Each chunk repeats a byte value
        // of its own, so a lost or swapped chunk changes the result.
        const std::string bytes(1 + i * 499, static_cast<char>(i));
        sent += bytes;
        client->Send(bytes);
    }
    // Destroyed straight after the last Send: whatever is still queued has to go out all the same.
    client.reset();

    const auto server = NextOf(accepted_);
    server->Start(Recording(server_events_, at_server_));
    EXPECT_EQ(NextOf(server_events_), "closed");
    EXPECT_TRUE(at_server_ == sent);
    // A stream destroyed by its owner does not report "closed" to that owner.
    EXPECT_FALSE(client_events_.Pop());
}

TEST_F(TcpTest, ReportsOneEndAndSurvivesWritingToADeadPeer) {
    const std::uint16_t port = listener_->port();
    const auto client = Connect(port);
    NextOf(accepted_).reset();
    EXPECT_EQ(NextOf(client_events_), "connected");
    for (int i = 0; i < 100; ++i) client->Send("anyone there?");
    EXPECT_EQ(NextOf(client_events_), "closed");

    // Frees the port, so that the next connection finds nobody listening.
    listener_.reset();
    const auto refused = Connect(port);
    EXPECT_EQ(NextOf(client_events_), "failed");
    loop_.Invoke([] {});
    EXPECT_FALSE(client_events_.Pop());
}

TEST_F(TcpTest, AHandlerMayDestroyItsStreamAndThrow) {
    const int exceptions_before = ReportedExceptionCount();
    const auto client = Connect(listener_->port());
    auto server = NextOf(accepted_);
    server->Start({.on_data = [&](std::string_view bytes) {
        server->Send(std::string(bytes));
        // Destroys the stream while its own on_data is running; the reply sent just before must
        // still arrive.
        server.reset();
        throw std::runtime_error("on purpose");
    }});
    client->Send("x");

    EXPECT_EQ(NextOf(client_events_), "connected");
    EXPECT_EQ(NextOf(client_events_), "closed");
    EXPECT_EQ(at_client_, "x");
    EXPECT_EQ(ReportedExceptionCount() - exceptions_before, 1) << "the handler's exception is counted";
}

TEST_F(TcpTest, RefusesImpossibleAddresses) {
    EXPECT_THROW(TcpListener(loop_, {"127.0.0.1", listener_->port()}, {}), IoError);
    EXPECT_THROW(TcpListener(loop_, {"not an address"}, {}), IoError);
    // Cut to 16 bits this would be port 80, so it has to be refused, not wrapped.
    EXPECT_THROW(Resolve("127.0.0.1", 65536 + 80), IoError);
    EXPECT_THROW(Resolve("", 80), IoError);
}

}  // namespace
}  // namespace engine::io
