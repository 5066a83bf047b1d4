// A peer's bytes on the launcher's TCP channel, which a stream's codec cuts into messages: here four bytes of
// length before each body. The bytes leave in pieces of the size that the first byte gives, then the peer
// closes. The handlers must hear the activation, exactly the whole messages at the front of the bytes in
// their order, a report for a length that no message can have, and the end.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "host/core/failures.h"
#include "host/core/frame_hub.h"
#include "host/services/net/tcp_channel.h"
#include "tests/fuzz/sockets/loopback.h"

namespace {

using namespace Tavrin;
using namespace Tavrin::Transport;

constexpr int kLength = 4;
/// The longest body whose message's length an int holds.
constexpr std::uint32_t kLongestBody = INT_MAX - kLength;

std::uint32_t BodyLength(std::span<const std::uint8_t> bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           bytes[3];
}

/// Four bytes of length, big-endian, then that many bytes of body, which is the message.
class LengthCodec final : public INetworkSerialized {
public:
    Message Deserialized(ByteBuf& buf) override {
        buf.SkipBytes(kLength);
        const ByteBuf::Bytes body = buf.ReadBuffer();
        return std::string(body.begin(), body.end());
    }
    ByteBuf Serialized(const Message&) override { return ByteBuf(); }
    int MessageLength(std::span<const std::uint8_t> received) override {
        if (received.size() < kLength) return 0;
        const std::uint32_t body = BodyLength(received);
        if (body > kLongestBody) return -1;
        return received.size() - kLength >= body ? static_cast<int>(body) + kLength : 0;
    }
};

/// What the handlers heard, in order: "on", "off", "error", or a message's body.
struct Heard final : IChannelHandler {
    void HandleActived(IChannel&) override { events.emplace_back("on"); }
    void HandleInactived(IChannel&) override { events.emplace_back("off"); }
    void HandleReceive(IChannel&, const Message& message) override {
        events.push_back("message " + std::any_cast<const std::string&>(message));
    }
    void HandleException(IChannel&, std::exception_ptr) override { events.emplace_back("error"); }
    void Dispose() override { disposed = true; }

    std::vector<std::string> events;
    bool disposed = false;
};

/// What the channel must hand over of these bytes.
std::vector<std::string> Expected(std::string_view stream) {
    std::vector<std::string> events = {"on"};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
    for (std::size_t at = 0; stream.size() - at >= kLength;) {
        const std::uint32_t body = BodyLength({bytes + at, kLength});
        if (body > kLongestBody) {
            events.emplace_back("error");
            break;
        }
        if (stream.size() - at - kLength < body) break;
        events.push_back("message " + std::string(stream.substr(at + kLength, body)));
        at += kLength + body;
    }
    events.emplace_back("off");
    return events;
}

using fuzz::Deadline;
using fuzz::Fail;

/// The peer's listening socket on loopback, for the life of the process.
class Listener {
public:
    Listener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 1) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            Fail("no listening socket: " + fuzz::ErrorText());
        port_ = ntohs(address.sin_port);
    }

    std::uint16_t port() const { return port_; }

    /// The channel's connection, which has been made already: it waits to be taken.
    int Accept() const {
        const Deadline deadline;
        for (;;) {
            if (!fuzz::Ready(socket_, POLLIN, deadline))
                Fail("the channel's connection never reached the listener");
            const int peer = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK);
            if (peer >= 0) return peer;
            if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED)
                Fail("the channel's connection could not be taken: " + fuzz::ErrorText());
        }
    }

private:
    int socket_;
    std::uint16_t port_ = 0;
};

/// Sends the bytes in pieces, then closes the sending side. The channel may end the connection first, as it
/// does for bytes that are no message.
void Speak(int peer, std::string_view stream, std::size_t piece) {
    const int no_delay = 1;
    ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay);
    if (fuzz::SendAll(peer, stream, Deadline(), piece) == fuzz::Outcome::kTimedOut)
        Fail("the channel stopped reading");
    ::shutdown(peer, SHUT_WR);
}

/// Waits for the channel's end of the connection to close, then resets it.
void Hangup(int peer) {
    if (!fuzz::AwaitEnd(peer, Deadline())) Fail("the channel kept its connection open after it ended");
    fuzz::CloseWithReset(peer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const auto quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static const Listener listener;
    engine::World world;
    // Every manager goes with the input, so that the fuzzer takes nothing held over from it for a leak.
    const struct Drop {
        ~Drop() { engine::LaunchResets::RunAll(); }
    } drop;
    FrameHub::instance();

    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto heard = std::make_shared<Heard>();
    {
        const auto channel =
            std::make_shared<TCPChannel>("127.0.0.1", listener.port(), std::make_unique<LengthCodec>());
        channel->AddOutput(heard);
        const Task<> connected = channel->Connect();
        for (const Deadline deadline; !connected.IsCompleted(); world.Tick(1.0f / 30))
            if (deadline.passed()) Fail("the channel's connect never finished");
        if (connected.IsFaulted()) Fail("the channel did not connect: " + TextOf(connected.Exception()));
        const int peer = listener.Accept();
        Speak(peer, stream, std::size_t{data[0]} + 1);
        for (const Deadline deadline; !heard->disposed; world.Tick(1.0f / 30))
            if (deadline.passed()) Fail("the handlers never heard the end");
        Hangup(peer);
    }
    if (heard->events != Expected(stream)) {
        for (const std::string& event : heard->events) std::fprintf(stderr, "heard: %.60s\n", event.c_str());
        Fail("the channel handed over other events than the bytes hold");
    }
    return 0;
}
