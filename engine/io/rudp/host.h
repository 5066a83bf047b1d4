#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/rudp/connection.h"

namespace engine::io::rudp {

/// The whole protocol for one socket, without the socket or a clock: it runs the offline handshake, in which
/// the two ends agree on an MTU, and hands every later datagram to its connection.
class Host {
public:
    static constexpr std::uint8_t kProtocolVersion = 6;
    static constexpr std::size_t kMaxMtu = 1492;

    Host(Local local, int max_incoming) : local_(std::move(local)), max_incoming_(max_incoming) {}
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void Connect(const Endpoint& server, Time now);
    bool Send(const Endpoint& to, MessageId id, std::string_view payload, Time now);
    void Close(const Endpoint& remote, bool notify, Time now);
    /// Closes every connection with notice and accepts no more.
    void Shutdown(Time now);

    void Receive(const Endpoint& from, std::string_view bytes, Time now);
    /// To be called every few milliseconds.
    void Update(Time now);
    std::optional<Packet> NextPacket();

    int LastPing(const Endpoint& remote) const;
    /// 0 when there is no such connection.
    std::size_t Backlog(const Endpoint& remote) const;
    bool has_connections() const { return !connections_.empty(); }
    /// Update has nothing to do: no connection and no handshake of ours under way. An answered handshake
    /// needs none, as its age is checked when its client takes it up.
    bool idle() const { return connections_.empty() && attempts_.empty(); }

private:
    /// An outgoing connection still in the offline handshake.
    struct Attempt {
        int tries = 0;
        Time retry_at{};
        std::size_t mtu = 0;  ///< 0 until a probe has come through.
    };

    void Try(const Endpoint& server, Attempt& attempt, Time now);
    void RequestConnection(const Endpoint& server, const Attempt& attempt);
    void ReceiveAsClient(const Endpoint& server, Attempt& attempt, std::string_view bytes, Time now);
    void OnProbe(const Endpoint& client, Reader& in, std::size_t size, Time now);
    void OnConnectionRequest(const Endpoint& client, Reader& in, Time now);
    void Refuse(const Endpoint& client, MessageId reason);
    /// The incoming connections whose handshake is over, which are what `max_incoming` bounds.
    int IncomingCount() const;
    /// Makes the connection of an answered handshake, when its first datagram comes. Until it is open it
    /// holds no slot, and it is one of a few that its address's machine may have half open, for a short
    /// while.
    Connection* TakeUp(const Endpoint& client, Time now);
    /// Closes the oldest of the incoming connections still in their handshake, of the addresses of `share`
    /// (`AddressShare`) alone or of every address, when they are `most` or more.
    void KeepHalfOpen(const std::string* share, std::size_t most);
    /// Hands a datagram to the connection from there, which it may complete.
    void Deliver(std::map<Endpoint, Connection>::iterator connection, std::string_view bytes, Time now);

    /// A handshake that the server has answered and that the client has yet to take up. It holds no slot, so
    /// that requests in the name of others fill nothing: only a client that receives the answer can follow
    /// it. One answered for a client that still has a connection is taken up only by the first datagram of
    /// a new one, which then takes the old one's place.
    struct Answered {
        std::uint64_t guid = 0;
        std::size_t mtu = 0;
        Time at{};
        bool again = false;
        /// The client's machine (`AddressShare`), worked out once, when the handshake is answered.
        std::string share;
    };
    /// Keeps the handshake's answer, forgetting the oldest of its machine's addresses, or of all, to make
    /// room.
    void Remember(const Endpoint& client, Answered answered);

    Local local_;
    int max_incoming_;
    std::map<Endpoint, Attempt> attempts_;
    std::map<Endpoint, Connection> connections_;
    std::map<Endpoint, Answered> answered_;
};

}  // namespace engine::io::rudp
