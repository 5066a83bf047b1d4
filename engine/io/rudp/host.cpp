#include "engine/io/rudp/host.h"

#include <algorithm>
#include <array>

#include "engine/io/address_share.h"
#include "engine/io/rudp/datagram.h"

namespace engine::io::rudp {
namespace {

using namespace std::chrono_literals;

constexpr std::array<std::size_t, 3> kProbedMtus = {Host::kMaxMtu, 1200, 576};
constexpr std::size_t kMinMtu = 400;
constexpr int kTriesPerMtu = 4;
constexpr int kMaxTries = kTriesPerMtu * kProbedMtus.size();
constexpr Time kRetryInterval = 500ms;
/// A probe that reaches a connection older than this starts a new handshake from the same port; a younger one
/// is a copy of the probe that led to it, late or doubled on the way.
constexpr Time kOldestStrayProbe = 2s;
/// How long an answered handshake waits to be taken up: longer than the client's tries of its request.
constexpr Time kAnswerLife = 10s;
/// Answered handshakes kept at most, of every address and of one machine's (`AddressShare`); beyond, the
/// oldest is forgotten, and its client asks again.
constexpr std::size_t kMostAnswered = 1024;
constexpr std::size_t kMostAnsweredPerMachine = 8;
/// An incoming connection has this long to finish its handshake, which takes a few round trips; and one
/// machine's addresses may have this many that have not, a household's players.
constexpr Time kHalfOpenLife = 3s;
constexpr std::size_t kMostHalfOpenPerMachine = 4;

std::size_t ReadMtu(Reader& in) {
    const std::size_t mtu = in.U16();
    in.Expect(mtu >= kMinMtu);
    return std::min(mtu, Host::kMaxMtu);
}

}  // namespace

void Host::Connect(const Endpoint& server, Time now) {
    connections_.erase(server);
    Try(server, attempts_[server] = {}, now);
}

bool Host::Send(const Endpoint& to, MessageId id, std::string_view payload, Time now) {
    const auto found = connections_.find(to);
    return found != connections_.end() && found->second.Send(Writer(id).Bytes(payload).Take(), now);
}

void Host::Close(const Endpoint& remote, bool notify, Time now) {
    attempts_.erase(remote);
    answered_.erase(remote);
    if (const auto found = connections_.find(remote); found != connections_.end() && notify) {
        found->second.Close(now);
    } else {
        connections_.erase(remote);
    }
    std::erase_if(local_.packets, [&](const Packet& packet) { return packet.from == remote; });
}

void Host::Shutdown(Time now) {
    max_incoming_ = 0;
    attempts_.clear();
    answered_.clear();
    local_.packets.clear();
    for (auto& [remote, connection] : connections_) connection.Close(now);
}

void Host::Receive(const Endpoint& from, std::string_view bytes, Time now) {
    if (IsConnectedDatagram(bytes)) {
        auto found = connections_.find(from);
        const auto again = answered_.find(from);
        if (found != connections_.end() && again != answered_.end() && again->second.again) {
            // A client that starts again numbers its datagrams from 0; the old connection is long past that.
            const std::optional<Datagram> datagram = Decode(bytes);
            if (datagram && datagram->kind == Datagram::Kind::kData && datagram->number == 0) {
                found->second.Drop();
                connections_.erase(found);
                found = connections_.end();
            }
        }
        if (found == connections_.end()) {
            if (!TakeUp(from, now)) return;
            found = connections_.find(from);
        }
        Deliver(found, bytes, now);
    } else if (const auto attempt = attempts_.find(from); attempt != attempts_.end()) {
        ReceiveAsClient(from, attempt->second, bytes, now);
    } else if (max_incoming_ > 0) {
        Reader in(bytes);
        const MessageId id = in.Id();
        in.ExpectMagic();
        if (id == MessageId::kOpenConnectionRequest1) OnProbe(from, in, bytes.size(), now);
        if (id == MessageId::kOpenConnectionRequest2) OnConnectionRequest(from, in, now);
    }
}

void Host::Update(Time now) {
    for (auto entry = attempts_.begin(); entry != attempts_.end();) {
        auto& [server, attempt] = *entry;
        if (now >= attempt.retry_at && attempt.tries == kMaxTries) {
            local_.packets.push_back({server, MessageId::kConnectionAttemptFailed});
            entry = attempts_.erase(entry);
            continue;
        }
        if (now >= attempt.retry_at) Try(server, attempt, now);
        ++entry;
    }
    for (auto& [remote, connection] : connections_) {
        if (connection.role() == Connection::Role::kServer && connection.in_handshake() &&
            now - connection.made_at() > kHalfOpenLife) {
            connection.Drop();
        } else {
            connection.Update(now);
        }
    }
    std::erase_if(connections_, [](const auto& entry) { return entry.second.is_over(); });
}

void Host::Deliver(std::map<Endpoint, Connection>::iterator found, std::string_view bytes, Time now) {
    Connection& connection = found->second;
    const bool handshaking = connection.in_handshake();
    connection.Receive(bytes, now);
    if (connection.is_over()) {
        connections_.erase(found);
    } else if (handshaking && !connection.in_handshake() && connection.role() == Connection::Role::kServer &&
               IncomingCount() > max_incoming_) {
        // The slots filled while its handshake went on: its client is told, and the application hears
        // nothing of it.
        std::erase_if(local_.packets, [&](const Packet& packet) {
            return packet.from == found->first && packet.id == MessageId::kNewIncomingConnection;
        });
        connection.Close(now);
    }
}

std::optional<Packet> Host::NextPacket() {
    if (local_.packets.empty()) return std::nullopt;
    Packet packet = std::move(local_.packets.front());
    local_.packets.pop_front();
    return packet;
}

int Host::LastPing(const Endpoint& remote) const {
    const auto found = connections_.find(remote);
    return found == connections_.end() ? -1 : found->second.last_ping();
}

std::size_t Host::Backlog(const Endpoint& remote) const {
    const auto found = connections_.find(remote);
    return found == connections_.end() ? 0 : found->second.backlog();
}

void Host::Try(const Endpoint& server, Attempt& attempt, Time now) {
    if (attempt.mtu != 0) {
        RequestConnection(server, attempt);
    } else {
        // Padded to the size in question: if it arrives, the path carries that much.
        std::string probe = Writer(MessageId::kOpenConnectionRequest1).Magic().U8(kProtocolVersion).Take();
        probe.resize(kProbedMtus[attempt.tries / kTriesPerMtu] - kIpUdpHeaderSize);
        local_.transmit(server, probe);
    }
    ++attempt.tries;
    attempt.retry_at = now + kRetryInterval;
}

void Host::RequestConnection(const Endpoint& server, const Attempt& attempt) {
    local_.transmit(server, Writer(MessageId::kOpenConnectionRequest2)
                                .Magic()
                                .Address(server)
                                .U16(attempt.mtu)
                                .U64(local_.guid)
                                .Take());
}

void Host::ReceiveAsClient(const Endpoint& server, Attempt& attempt, std::string_view bytes, Time now) {
    Reader in(bytes);
    const MessageId id = in.Id();
    if (id == MessageId::kIncompatibleProtocolVersion) in.U8();
    in.ExpectMagic();
    const std::uint64_t server_guid = in.U64();

    switch (id) {
        case MessageId::kOpenConnectionReply1: {
            in.Expect(in.U8() == 0);  // Encryption is not spoken.
            const std::size_t mtu = ReadMtu(in);
            if (!in.ok() || attempt.mtu != 0) return;
            attempt = {.mtu = mtu};
            return Try(server, attempt, now);
        }
        case MessageId::kOpenConnectionReply2: {
            in.SkipAddress();
            const std::size_t mtu = std::min(ReadMtu(in), attempt.mtu);
            if (!in.ok() || mtu == 0) return;
            connections_.try_emplace(server, local_, Connection::Role::kClient, server, server_guid, mtu,
                                     now);
            break;
        }
        case MessageId::kNoFreeIncomingConnections:
        case MessageId::kConnectionBanned:
        case MessageId::kIncompatibleProtocolVersion:
        case MessageId::kIpRecentlyConnected:
            if (!in.ok()) return;
            local_.packets.push_back({server, id});
            break;
        default:
            // Includes "already connected": the server still holds an earlier connection from this address,
            // which may time out before the tries are used up.
            return;
    }
    attempts_.erase(server);
}

void Host::OnProbe(const Endpoint& client, Reader& in, std::size_t size, Time now) {
    const std::uint8_t version = in.U8();
    const std::size_t mtu = std::min(size + kIpUdpHeaderSize, kMaxMtu);
    if (!in.ok() || mtu < kMinMtu) return;
    // The client has started again from the same port: its old connection is gone, and the new one must not
    // take up where the old one left off.
    if (const auto old = connections_.find(client); old != connections_.end() &&
                                                    old->second.role() == Connection::Role::kServer &&
                                                    now - old->second.made_at() >= kOldestStrayProbe) {
        old->second.Drop();
        connections_.erase(old);
    }
    local_.transmit(
        client, version == kProtocolVersion
                    ? Writer(MessageId::kOpenConnectionReply1).Magic().U64(local_.guid).U8(0).U16(mtu).Take()
                    : Writer(MessageId::kIncompatibleProtocolVersion)
                          .U8(kProtocolVersion)
                          .Magic()
                          .U64(local_.guid)
                          .Take());
}

void Host::OnConnectionRequest(const Endpoint& client, Reader& in, Time now) {
    in.SkipAddress();
    const std::size_t mtu = ReadMtu(in);
    const std::uint64_t guid = in.U64();
    if (!in.ok()) return;

    if (const auto found = connections_.find(client); found != connections_.end()) {
        // A repeated request finds its connection and is answered again; so is a client that has started
        // again from the same port too soon for its probe to tell, whose first datagram then shows it.
        if (found->second.remote_guid() != guid) return Refuse(client, MessageId::kAlreadyConnected);
        if (found->second.role() == Connection::Role::kServer) Remember(client, {guid, mtu, now, true});
    } else {
        if (IncomingCount() >= max_incoming_) return Refuse(client, MessageId::kNoFreeIncomingConnections);
        Remember(client, {guid, mtu, now});
    }
    local_.transmit(client, Writer(MessageId::kOpenConnectionReply2)
                                .Magic()
                                .U64(local_.guid)
                                .Address(client)
                                .U16(mtu)
                                .U8(0)
                                .Take());
}

void Host::Remember(const Endpoint& client, Answered answered) {
    answered_.erase(client);
    answered.share = AddressShare(client.address);
    const auto oldest = [this](const std::string* share) {
        auto found = answered_.end();
        std::size_t count = 0;
        for (auto entry = answered_.begin(); entry != answered_.end(); ++entry) {
            if (share && entry->second.share != *share) continue;
            ++count;
            if (found == answered_.end() || entry->second.at < found->second.at) found = entry;
        }
        return std::pair(count, found);
    };
    if (const auto [count, found] = oldest(&answered.share); count >= kMostAnsweredPerMachine)
        answered_.erase(found);
    if (const auto [count, found] = oldest(nullptr); count >= kMostAnswered) answered_.erase(found);
    answered_[client] = std::move(answered);
}

int Host::IncomingCount() const {
    return static_cast<int>(std::ranges::count_if(connections_, [](const auto& entry) {
        return entry.second.role() == Connection::Role::kServer && !entry.second.in_handshake();
    }));
}

void Host::KeepHalfOpen(const std::string* share, std::size_t most) {
    for (;;) {
        auto oldest = connections_.end();
        std::size_t count = 0;
        for (auto entry = connections_.begin(); entry != connections_.end(); ++entry) {
            const Connection& connection = entry->second;
            if (connection.role() != Connection::Role::kServer || !connection.in_handshake() ||
                (share && connection.share() != *share))
                continue;
            ++count;
            if (oldest == connections_.end() || connection.made_at() < oldest->second.made_at())
                oldest = entry;
        }
        if (count < most) return;
        oldest->second.Drop();
        connections_.erase(oldest);
    }
}

Connection* Host::TakeUp(const Endpoint& client, Time now) {
    const auto found = answered_.find(client);
    if (found == answered_.end()) return nullptr;
    const Answered answered = found->second;
    answered_.erase(found);
    if (now - answered.at > kAnswerLife || IncomingCount() >= max_incoming_) return nullptr;
    KeepHalfOpen(&answered.share, kMostHalfOpenPerMachine);
    KeepHalfOpen(nullptr, static_cast<std::size_t>(max_incoming_));
    return &connections_
                .try_emplace(client, local_, Connection::Role::kServer, client, answered.guid, answered.mtu,
                             now)
                .first->second;
}

void Host::Refuse(const Endpoint& client, MessageId reason) {
    local_.transmit(client, Writer(reason).Magic().U64(local_.guid).Take());
}

}  // namespace engine::io::rudp
