#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/io/concurrent_queue.h"
#include "engine/io/endpoint.h"
#include "engine/io/rudp/peer.h"
#include "game/net/connection.h"

namespace game {

/// A reliable-UDP connection, polled on the main thread. Frames are cut into packets and joined again, so
/// that both ends see the same byte stream as over TCP.
class UdpSocketClient final : public Connection {
public:
    UdpSocketClient(engine::io::EventLoop& loop, std::string name)
        : Connection(std::move(name)), loop_(loop) {}

    bool SendConnect(const std::string& addr, int port, Unresolved unresolved) override;
    void SendMessage(std::string frame) override;
    /// Once a frame: connects once the host is found, and handles every packet that has arrived.
    void Update();
    void Close() override { Close(true); }
    bool is_close() const override { return !client && !lookup_; }
    /// The last round trip in milliseconds; 0 before the first and without a peer.
    int GetPing() const;

private:
    struct Found {
        std::vector<engine::io::Endpoint> endpoints;
        std::string error;
    };

    void Open(const Found& found);
    /// `is_send`: the server is told.
    void Close(bool is_send);
    void Handle(const engine::io::rudp::Packet& packet);

    engine::io::EventLoop& loop_;
    Unresolved unresolved_ = Unresolved::kSilent;
    engine::io::ConcurrentQueue<Found> found_;
    std::optional<engine::io::HostLookup> lookup_;  ///< While the host is looked up.
    engine::io::ConcurrentQueue<engine::io::rudp::Packet> received_;
    std::optional<engine::io::rudp::Peer> client;
    engine::io::Endpoint m_addr;
    bool is_connect_ = false;
};

}  // namespace game
