#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/io/rudp/packet.h"
#include "engine/io/rudp/receiver.h"
#include "engine/io/rudp/sender.h"

namespace engine::io::rudp {

/// What all connections of one peer share.
struct Local {
    std::uint64_t guid = 0;
    Time timeout{};
    /// The most that one connection may hold for messages that are incomplete or early.
    std::size_t max_held_bytes = Receiver::kMaxHeldBytes;
    std::function<void(const Endpoint& to, std::string_view datagram)> transmit;
    std::deque<Packet> packets;  ///< For the application, oldest first.
};

/// One connection from the end of the offline handshake on: request and acceptance, messages, pings, goodbye.
class Connection {
public:
    enum class Role { kClient, kServer };

    Connection(Local& local, Role role, Endpoint remote, std::uint64_t remote_guid, std::size_t mtu,
               Time now);

    void Receive(std::string_view bytes, Time now);
    /// Resends, pings and times out.
    void Update(Time now);
    bool Send(std::string_view message, Time now);
    /// Delivers what was sent and then the notice, and reports nothing more.
    void Close(Time now);
    /// Ends at once, without a word to the other end; an open connection is reported lost.
    void Drop() { End(MessageId::kConnectionLost); }

    Role role() const { return role_; }
    /// The remote's machine (`AddressShare`), which bounds of one machine go by; worked out once, as the
    /// connection is made.
    const std::string& share() const { return share_; }
    std::uint64_t remote_guid() const { return remote_guid_; }
    std::size_t mtu() const { return mtu_; }
    int last_ping() const { return last_ping_; }
    /// Bytes sent and not yet acknowledged, or not yet sent at all.
    std::size_t backlog() const { return sender_.backlog(); }
    Time made_at() const { return made_at_; }
    bool is_over() const { return state_ == State::kOver; }
    /// The request, the acceptance or its confirmation has yet to come.
    bool in_handshake() const { return state_ < State::kOpen; }

private:
    enum class State { kAwaitingRequest, kAwaitingAcceptance, kAwaitingConfirmation, kOpen, kClosing, kOver };

    void Handle(const std::string& message, Time now);
    void OnRequest(Reader& in, Time now);
    void OnAcceptance(Reader& in, Time now);
    void OnPing(Reader& in, Time now);
    void OnPong(Reader& in, Time now);
    void Open(MessageId news);
    void End(MessageId news_if_open);
    void Flush(Time now);

    Local& local_;
    Role role_;
    Endpoint remote_;
    std::string share_;
    std::uint64_t remote_guid_;
    std::size_t mtu_;
    State state_;
    Sender sender_;
    Receiver receiver_;
    Time made_at_;
    Time last_heard_;
    Time deadline_;  ///< Of the handshake and of closing, which a talkative peer must not prolong.
    Time next_ping_{};
    int last_ping_ = -1;
};

}  // namespace engine::io::rudp
