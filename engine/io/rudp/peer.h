#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/io/endpoint.h"
#include "engine/io/event_loop.h"
#include "engine/io/rudp/packet.h"

namespace engine::io::rudp {

struct PeerOptions {
    Endpoint local{"0.0.0.0", 0};  ///< Port 0 takes a free one.
    int max_incoming = 0;          ///< 0 for a client, which then hears only the addresses it connects to.
    std::chrono::milliseconds timeout{10'000};  ///< The silence after which a connection is lost.
    /// The most that one connection may hold for messages that are incomplete or early; past it, it is lost.
    std::size_t max_held_bytes = 4 * 1024 * 1024;
};

/// One end of any number of reliable-UDP connections that share a socket. It acknowledges and resends on the
/// loop's thread, whatever the caller's thread is busy with, and sleeps while it has no connection.
class Peer {
public:
    using PacketHandler = std::function<void(Packet packet)>;

    /// `on_packet` runs on the loop's thread. Throws IoError when the socket cannot be bound.
    Peer(EventLoop& loop, const PeerOptions& options, PacketHandler on_packet);
    /// Closes every connection with notice.
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    std::uint16_t port() const;

    void Connect(const Endpoint& server);
    /// Sends `id` and `payload` as one message, reliable and ordered on channel 0. False when the connection
    /// is not up or cannot take the message.
    bool Send(const Endpoint& to, MessageId id, std::string_view payload);
    /// No packet reports this. With `notify`, what was sent is still delivered, and the notice after it.
    void Close(const Endpoint& remote, bool notify);
    /// The last measured round trip in milliseconds; -1 before the first.
    int LastPing(const Endpoint& remote) const;
    /// Bytes that the connection has yet to see acknowledged; a sender paces itself by them.
    std::size_t Backlog(const Endpoint& remote) const;
    /// How often the connections have been given the chance to resend, ping and time out: every few
    /// milliseconds while there is a connection or a handshake, and never while there is none.
    std::uint64_t updates() const;

private:
    class Socket;
    EventLoop& loop_;
    std::shared_ptr<Socket> socket_;
};

}  // namespace engine::io::rudp
