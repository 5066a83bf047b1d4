/*
 * Turns a host name into a live peer in two stages, both driven by Update. SendConnect starts a
 * lookup whose result lands in found_; Update passes that result to Open, which creates the peer,
 * and from then on arriving packets land in received_. Handle maps packet ids to Report calls or
 * to frame extraction, so reports and state changes happen while Update is draining a queue, or
 * inside Close.
 */
#include "game/net/udp_socket_client.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/endpoint.h"
#include "engine/io/io_error.h"

namespace game {
namespace {

namespace rudp = engine::io::rudp;
using engine::Log;
using rudp::MessageId;

constexpr std::chrono::milliseconds kTimeout{3000};
constexpr MessageId kFrameBytes{kUdpMessageId};

}  // namespace

bool UdpSocketClient::SendConnect(const std::string& addr, int port, Unresolved unresolved) {
    unresolved_ = unresolved;
    try {
        lookup_.emplace(loop_, addr, port, [this](auto endpoints, const std::string& error) {
            // Only queues the result. Open runs later, from Update.
            found_.Push({std::move(endpoints), error});
        });
    } catch (const engine::io::IoError& error) {
        Log::Error("{}", error.what());
        Log::Info("udp Ipaddress length 0");
        return false;
    }
    return true;
}

void UdpSocketClient::Open(const Found& found) {
    if (!found.error.empty()) Log::Error("{}", found.error);
    if (found.endpoints.empty()) {
        Log::Info("udp Ipaddress length 0");
        // With kSilent an unresolved host is logged but not reported. Either way client and
        // lookup_ are empty here, so is_close() is true.
        if (unresolved_ == Unresolved::kFails) Report(kConnectFailed);
        return;
    }

    m_addr = found.endpoints.front();
    try {
        // The local wildcard address has to be of the same family as the endpoint found.
        client.emplace(loop_,
                       rudp::PeerOptions{.local = {m_addr.is_v6() ? "::" : "0.0.0.0"}, .timeout = kTimeout},
                       [this](rudp::Packet packet) { received_.Push(std::move(packet)); });
        client->Connect(m_addr);
    } catch (const engine::io::IoError& error) {
        Log::Error("{}", error.what());
        Report(kConnectFailed);
    }
}

void UdpSocketClient::SendMessage(std::string frame) {
    if (!client) return Log::Info("SendMessage client == null");
    loop_.Invoke([&] {  // One trip to the loop's thread for all the chunks.
        // A frame of two and a half chunks goes out as two full chunks and a half one, since
        // substr stops at the end. An empty frame sends nothing.
        for (std::size_t offset = 0; offset < frame.size(); offset += kUdpChunkSize) {
            const std::string_view chunk = std::string_view(frame).substr(offset, kUdpChunkSize);
            if (!client->Send(m_addr, kFrameBytes, chunk)) Log::Info("SendMessage fail");
        }
    });
}

void UdpSocketClient::Update() {
    if (lookup_) {
        const std::optional<Found> found = found_.Pop();
        if (!found) return;
        // Cleared before Open, which may report a failure: by then is_close() must not count the
        // finished lookup as pending.
        lookup_.reset();
        Open(*found);
    }
    // Handle can drop the peer, so client is tested again before each packet.
    while (client) {
        const std::optional<rudp::Packet> packet = received_.Pop();
        if (!packet) return;
        Handle(*packet);
    }
}

void UdpSocketClient::Handle(const rudp::Packet& packet) {
    switch (packet.id) {
        case MessageId::kSendReceiptLoss:
            return Log::Info("ID_SND_RECEIPT_LOSS");
        case MessageId::kConnectionRequestAccepted:
            is_connect_ = true;
            return Report(kConnected);
        case MessageId::kConnectionAttemptFailed:
        case MessageId::kNoFreeIncomingConnections:
        case MessageId::kConnectionBanned:
        case MessageId::kInvalidPassword:
        case MessageId::kIncompatibleProtocolVersion:
        case MessageId::kIpRecentlyConnected:
            // Close would stay silent here, as it reports only after an accepted request.
            Report(kConnectFailed);
            return client.reset();
        case MessageId::kDisconnectionNotification:
        case MessageId::kConnectionLost:
            return Close(false);
        case kFrameBytes:
            if (!ExtractFrames(packet.payload)) Close(false);
            return;
        default:
            return;
    }
}

void UdpSocketClient::Close(bool is_send) {
    lookup_.reset();
    // The flag is cleared before the report, so a handler that calls Close again does not cause a
    // second kClosed.
    if (std::exchange(is_connect_, false)) {
        client->Close(m_addr, is_send);
        Report(kClosed);
    }
    client.reset();
}

// A negative LastPing is raised to 0.
int UdpSocketClient::GetPing() const { return client ? std::max(0, client->LastPing(m_addr)) : 0; }

}  // namespace game
