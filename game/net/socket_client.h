#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/endpoint.h"
#include "engine/io/tcp.h"
#include "game/net/connection.h"

namespace game {

/// A TCP connection. Its look-up and stream belong to the loop's thread, where frames are also extracted; the
/// main thread's calls are carried over to it.
class SocketClient final : public Connection {
public:
    SocketClient(engine::io::EventLoop& loop, std::string name) : Connection(std::move(name)), loop_(loop) {}
    ~SocketClient() override;

    bool SendConnect(const std::string& addr, int port, Unresolved unresolved) override {
        unresolved_ = unresolved;
        return ConnectServer(addr, port);
    }
    void SendMessage(std::string frame) override;
    void Close() override;
    bool is_close() const override { return state_ == State::kClosed; }

private:
    enum class State { kClosed, kConnecting, kConnected };

    bool ConnectServer(const std::string& host, int port);
    engine::io::TcpHandlers Handlers();

    // On the loop's thread.
    void Open(const std::vector<engine::io::Endpoint>& endpoints, const std::string& error);
    void SessionSend(std::string bytes);
    void End(opclient_t event);

    engine::io::EventLoop& loop_;
    Unresolved unresolved_ = Unresolved::kSilent;
    std::optional<engine::io::HostLookup> lookup_;  ///< While the host is looked up.
    std::optional<engine::io::TcpStream> client;
    std::atomic<State> state_ = State::kClosed;
};

}  // namespace game
