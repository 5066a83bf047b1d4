#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/endpoint.h"
#include "engine/io/event_loop.h"

namespace engine::io {

/// Called on the loop's thread; any may be left empty.
struct TcpHandlers {
    std::function<void()> on_connect;       ///< Outgoing streams only.
    std::function<void()> on_connect_fail;  ///< Outgoing streams only; nothing follows it.
    std::function<void(std::string_view bytes)> on_data;
    std::function<void()> on_close;  ///< The peer closed, or reading failed; nothing follows it.
    std::function<void(const std::string& error)> on_write_error;
};

/// One TCP connection with no-delay set. Destroying it closes it after what was sent has left.
class TcpStream {
public:
    class Socket;

    /// Tries the endpoints in order.
    TcpStream(EventLoop& loop, const std::vector<Endpoint>& endpoints, TcpHandlers handlers);
    /// For TcpListener.
    TcpStream(EventLoop& loop, std::shared_ptr<Socket> accepted);
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    /// Starts reading an accepted stream.
    void Start(TcpHandlers handlers);
    /// The peer's address, or an empty one when the socket has none. On the loop's thread.
    Endpoint remote() const;
    /// Queues bytes, which leave in call order. A peer that stops reading is dropped once too much waits for
    /// it.
    void Send(std::string bytes);
    /// The bytes that were sent and have yet to leave for the network. On the loop's thread.
    std::size_t unsent() const;

private:
    EventLoop& loop_;
    std::shared_ptr<Socket> socket_;
};

/// Accepts connections for as long as it lives.
class TcpListener {
public:
    using AcceptHandler = std::function<void(std::unique_ptr<TcpStream> stream)>;

    /// Port 0 takes a free one. Throws IoError when it cannot listen.
    TcpListener(EventLoop& loop, const Endpoint& local, AcceptHandler on_accept);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    std::uint16_t port() const { return port_; }

private:
    class Acceptor;
    EventLoop& loop_;
    std::shared_ptr<Acceptor> acceptor_;
    std::uint16_t port_ = 0;
};

}  // namespace engine::io
