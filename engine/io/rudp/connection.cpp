/*
 * Runs one connection as a state machine whose replies all leave through a shared Sender queue.
 * Receive decodes a datagram, passes receipts to the Sender and segments to the Receiver, and
 * gives each completed message to Handle, which may change the state, queue an answer or push a
 * packet for the application. Update must be called regularly, since resends, pings and every time
 * limit depend on it. Once the state is kOver, Flush sends nothing more.
 */
#include "engine/io/rudp/connection.h"

#include "engine/io/address_share.h"

namespace engine::io::rudp {
namespace {

using namespace std::chrono_literals;

constexpr Time kPingInterval = 250ms;  ///< Pings also keep a quiet connection from timing out.
constexpr Time kHandshakeLimit = 10s;
constexpr Time kClosingLimit = 10s;
constexpr std::size_t kMaxBacklog = 32 * 1024 * 1024;
constexpr int kLocalAddressCount = 10;
constexpr std::size_t kTimeSize = 8;

/// The handshake has room for a peer's own addresses, which matter only for passing through NATs.
Writer& WithoutLocalAddresses(Writer& out) {
    for (int i = 0; i < kLocalAddressCount; ++i) out.Address({"255.255.255.255", 0});
    return out;
}

}  // namespace

// The remote parameter is moved from, so share_ is worked out from remote_, which the class must
// keep declaring first. A client transmits its request from inside this constructor, so
// local.transmit has to be set beforehand.
Connection::Connection(Local& local, Role role, Endpoint remote, std::uint64_t remote_guid, std::size_t mtu,
                       Time now)
    : local_(local),
      role_(role),
      remote_(std::move(remote)),
      share_(AddressShare(remote_.address)),
      remote_guid_(remote_guid),
      mtu_(mtu),
      state_(role == Role::kClient ? State::kAwaitingAcceptance : State::kAwaitingRequest),
      sender_(mtu),
      receiver_(local.max_held_bytes),
      made_at_(now),
      last_heard_(now),
      deadline_(now + kHandshakeLimit) {
    if (role == Role::kServer) return;
    sender_.Queue(Writer(MessageId::kConnectionRequest).U64(local_.guid).U64(now.count()).U8(0).Take(),
                  Reliability::kReliable);
    Flush(now);
}

void Connection::Receive(std::string_view bytes, Time now) {
    std::optional<Datagram> datagram = Decode(bytes);
    if (!datagram) return;
    // Any datagram that decodes counts as a sign of life, receipts included.
    last_heard_ = now;
    if (datagram->kind != Datagram::Kind::kData) {
        sender_.OnReceipt(*datagram, now);
        return Flush(now);
    }

    std::vector<std::string> messages;
    for (Segment& segment : datagram->segments) {
        // A refused segment ends the connection before any receipt goes out, and messages
        // completed earlier in the same datagram are dropped with it.
        if (!receiver_.Accept(std::move(segment), messages)) return End(MessageId::kConnectionLost);
    }
    for (const Datagram& receipt : receiver_.Receipts(datagram->number))
        local_.transmit(remote_, Encode(receipt));
    for (const std::string& message : messages) Handle(message, now);
    Flush(now);
}

void Connection::Update(Time now) {
    // The deadline covers the handshake and closing only; an open connection ends here through
    // silence alone.
    const bool overdue = state_ != State::kOpen && now > deadline_;
    // An empty backlog means the other end has acknowledged the goodbye and everything queued
    // before it. End then reports nothing, because the state is no longer kOpen.
    const bool said_goodbye = state_ == State::kClosing && sender_.backlog() == 0;
    if (overdue || said_goodbye || now - last_heard_ > local_.timeout) return End(MessageId::kConnectionLost);

    if (state_ == State::kOpen && now >= next_ping_) {
        next_ping_ = now + kPingInterval;
        sender_.Queue(Writer(MessageId::kConnectedPing).U64(now.count()).Take(), Reliability::kUnreliable);
    }
    Flush(now);
}

bool Connection::Send(std::string_view message, Time now) {
    if (state_ != State::kOpen || message.size() > kMaxMessageSize) return false;
    if (sender_.backlog() > kMaxBacklog) {
        // Skipping the message would leave a hole in the stream.
        End(MessageId::kConnectionLost);
        return false;
    }
    sender_.Queue(message, Reliability::kReliableOrdered);
    Flush(now);
    return true;
}

void Connection::Close(Time now) {
    // A second call returns here, so it can't push the closing deadline further out.
    if (state_ == State::kClosing || state_ == State::kOver) return;
    state_ = State::kClosing;
    deadline_ = now + kClosingLimit;
    // Goes out with the same reliability as the messages from Send, which keeps it behind them in
    // order.
    sender_.Queue(Writer(MessageId::kDisconnectionNotification).Take(), Reliability::kReliableOrdered);
    Flush(now);
}

void Connection::Handle(const std::string& message, Time now) {
    Reader in(message);
    switch (const MessageId id = in.Id()) {
        case MessageId::kConnectedPing:
            return OnPing(in, now);
        case MessageId::kConnectedPong:
            return OnPong(in, now);
        case MessageId::kConnectionRequest:
            return OnRequest(in, now);
        case MessageId::kConnectionRequestAccepted:
            return OnAcceptance(in, now);
        case MessageId::kNewIncomingConnection:
            // A repeated confirmation finds another state and is ignored, so the application hears
            // of the connection once.
            if (state_ == State::kAwaitingConfirmation) Open(id);
            return;
        case MessageId::kInvalidPassword:
            if (state_ != State::kAwaitingAcceptance) return;
            // Set directly rather than through End, which would report kConnectionAttemptFailed in
            // this state instead of the real reason.
            state_ = State::kOver;
            return local_.packets.push_back({remote_, id});
        case MessageId::kDisconnectionNotification:
            return End(id);
        default:
            // Application messages count only while open, so those arriving during the handshake
            // or after Close are discarded. The id travels in the packet's own field and is cut
            // from the bytes.
            if (state_ == State::kOpen && id >= MessageId::kUser) {
                local_.packets.push_back({remote_, id, message.substr(1)});
            }
    }
}

void Connection::OnRequest(Reader& in, Time now) {
    in.Expect(in.U64() == remote_guid_);
    const std::uint64_t asked_at = in.U64();
    in.U8();  // Asks for encryption, which the offline handshake has already declined.
    // A repeated request stops here, since the first one moved the state on, and isn't answered
    // twice.
    if (!in.ok() || state_ != State::kAwaitingRequest) return;

    if (const bool has_password = in.remaining() > 0; has_password) {
        sender_.Queue(Writer(MessageId::kInvalidPassword).U64(local_.guid).Take(), Reliability::kReliable);
        // Closing rather than over, so the refusal is still sent and resent until acknowledged or
        // until the handshake deadline, which stays in force.
        state_ = State::kClosing;
        return;
    }
    Writer out(MessageId::kConnectionRequestAccepted);
    WithoutLocalAddresses(out.Address(remote_).U16(0)).U64(asked_at).U64(now.count());
    sender_.Queue(out.Take(), Reliability::kReliableOrdered);
    state_ = State::kAwaitingConfirmation;
}

void Connection::OnAcceptance(Reader& in, Time now) {
    // The number of addresses differs between peers, so the two times are found from the end.
    in.Expect(in.remaining() > 2 * kTimeSize);
    // Skips all but the last eight bytes: with 100 left, 92 are passed over and the final time is
    // read.
    in.Bytes(in.remaining() - kTimeSize);
    const std::uint64_t accepted_at = in.U64();
    if (!in.ok() || state_ != State::kAwaitingAcceptance) return;

    Writer out(MessageId::kNewIncomingConnection);
    WithoutLocalAddresses(out.Address(remote_)).U64(accepted_at).U64(now.count());
    sender_.Queue(out.Take(), Reliability::kReliableOrdered);
    // The client is open as soon as it has queued its confirmation; the server opens only when
    // that arrives.
    Open(MessageId::kConnectionRequestAccepted);
}

void Connection::OnPing(Reader& in, Time now) {
    const std::uint64_t asked_at = in.U64();
    if (!in.ok()) return;
    sender_.Queue(Writer(MessageId::kConnectedPong).U64(asked_at).U64(now.count()).Take(),
                  Reliability::kUnreliable);
}

void Connection::OnPong(Reader& in, Time now) {
    // The subtraction is unsigned, so a pong naming a future time wraps to a huge value and fails
    // the bound below. Sent at 1000 and answered at 1045 gives 45; a claimed 1050 would wrap and
    // leave last_ping_ as it was.
    const std::uint64_t elapsed = now.count() - in.U64();
    if (in.ok() && elapsed <= static_cast<std::uint64_t>(local_.timeout.count()))
        last_ping_ = static_cast<int>(elapsed);
}

void Connection::Open(MessageId news) {
    state_ = State::kOpen;
    local_.packets.push_back({remote_, news});
}

// What the application hears depends on the state: the given news if open, a failed attempt if a
// client was still waiting for acceptance, otherwise nothing. A second call is silent because the
// state is already kOver.
void Connection::End(MessageId news_if_open) {
    if (state_ == State::kOpen) local_.packets.push_back({remote_, news_if_open});
    if (state_ == State::kAwaitingAcceptance)
        local_.packets.push_back({remote_, MessageId::kConnectionAttemptFailed});
    state_ = State::kOver;
}

void Connection::Flush(Time now) {
    if (is_over()) return;
    for (const Datagram& datagram : sender_.Flush(now)) local_.transmit(remote_, Encode(datagram));
}

}  // namespace engine::io::rudp
