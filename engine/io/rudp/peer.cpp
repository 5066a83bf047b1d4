#include "engine/io/rudp/peer.h"

#include <netinet/in.h>

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <random>

#include "engine/io/guarded_call.h"
#include "engine/io/io_error.h"
#include "engine/io/rudp/host.h"

namespace engine::io::rudp {
namespace {

namespace asio = boost::asio;
using asio::ip::udp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

constexpr Time kUpdateInterval{10};

/// Bound to `local`. Told every IPv6 address, it hears IPv4 peers too, whatever the system's default, as
/// every address is what it is told.
udp::socket Bind(asio::io_context& context, const udp::endpoint& local) {
    udp::socket socket(context, local.protocol());
    if (local.address().is_v6() && local.address().is_unspecified())
        socket.set_option(asio::ip::v6_only(false));
    socket.bind(local);
    return socket;
}

std::uint64_t RandomGuid() {
    std::random_device device;
    return std::uniform_int_distribution<std::uint64_t>()(device);
}

}  // namespace

/// Gives a Host its socket and clock. Touched on the loop's thread only, and kept alive by its pending
/// operations, so that it can finish saying goodbye after the Peer is gone.
class Peer::Socket : public std::enable_shared_from_this<Socket> {
public:
    Socket(asio::io_context& context, const PeerOptions& options, PacketHandler on_packet)
        : socket_(Bind(context, {asio::ip::make_address(options.local.address), options.local.port})),
          port_(socket_.local_endpoint().port()),
          timer_(context),
          on_packet_(std::move(on_packet)),
          host_({.guid = RandomGuid(),
                 .timeout = options.timeout,
                 .max_held_bytes = options.max_held_bytes,
                 .transmit = std::bind_front(&Socket::Transmit, this)},
                options.max_incoming) {
        socket_.non_blocking(true);
        ForbidFragments(options.local.is_v6());
    }

    void Start() { Read(); }

    void Shutdown() {
        host_.Shutdown(now());
        shut_down_ = true;
        if (!host_.has_connections()) socket_.close();
    }

    /// Starts the updates again if the host has something for them to do, as after a connect or a datagram
    /// that made a connection.
    void Wake() {
        if (!ticking_ && !host_.idle()) Tick();
    }

    Host& host() { return host_; }
    std::uint16_t port() const { return port_; }
    std::uint64_t updates() const { return updates_; }
    Time now() const { return std::chrono::duration_cast<Time>(Clock::now() - started_); }

private:
    /// Otherwise every MTU probe would arrive, in pieces. Without it the link still works, so failure is
    /// ignored.
    void ForbidFragments(bool v6) {
        const int mode = IP_PMTUDISC_DO;
        setsockopt(socket_.native_handle(), v6 ? IPPROTO_IPV6 : IPPROTO_IP,
                   v6 ? IPV6_MTU_DISCOVER : IP_MTU_DISCOVER, &mode, sizeof mode);
    }

    void Transmit(const Endpoint& to, std::string_view datagram) {
        error_code error;  // A datagram that cannot leave is a lost one, which the protocol copes with.
        const asio::ip::address address = asio::ip::make_address(to.address, error);
        if (!error) socket_.send_to(asio::buffer(datagram), {address, to.port}, 0, error);
    }

    void Read() {
        socket_.async_receive_from(asio::buffer(buffer_), sender_,
                                   [this, self = shared_from_this()](error_code error, std::size_t size) {
                                       if (!socket_.is_open()) return;
                                       if (!error)
                                           host_.Receive({sender_.address().to_string(), sender_.port()},
                                                         {buffer_.data(), size}, now());
                                       Read();
                                       Wake();
                                       Report();
                                   });
    }

    /// Updates the host every few milliseconds while it has a connection or a handshake, and then sleeps
    /// until `Wake`: an idle peer costs nothing.
    void Tick() {
        ticking_ = true;
        timer_.expires_after(kUpdateInterval);
        timer_.async_wait([this, self = shared_from_this()](error_code) {
            host_.Update(now());
            ++updates_;
            if (shut_down_ && !host_.has_connections()) return socket_.close();
            if (host_.idle()) {
                ticking_ = false;
            } else {
                Tick();
            }
            Report();
        });
    }

    void Report() {
        while (std::optional<Packet> packet = host_.NextPacket()) GuardedCall(on_packet_, std::move(*packet));
    }

    udp::socket socket_;
    const std::uint16_t port_;
    asio::steady_timer timer_;
    PacketHandler on_packet_;
    Host host_;
    Clock::time_point started_ = Clock::now();
    std::array<char, Host::kMaxMtu> buffer_;
    udp::endpoint sender_;
    bool shut_down_ = false;
    bool ticking_ = false;
    std::uint64_t updates_ = 0;
};

Peer::Peer(EventLoop& loop, const PeerOptions& options, PacketHandler on_packet) : loop_(loop) {
    try {
        socket_ = std::make_shared<Socket>(loop.context(), options, std::move(on_packet));
    } catch (const boost::system::system_error& error) {
        throw IoError("cannot bind " + options.local.address + " UDP port " +
                      std::to_string(options.local.port) + ": " + error.code().message());
    }
    loop_.Invoke([this] { socket_->Start(); });
}

Peer::~Peer() {
    loop_.Invoke([this] { socket_->Shutdown(); });
}

std::uint16_t Peer::port() const { return socket_->port(); }

void Peer::Connect(const Endpoint& server) {
    loop_.Invoke([&] {
        socket_->host().Connect(server, socket_->now());
        socket_->Wake();
    });
}

bool Peer::Send(const Endpoint& to, MessageId id, std::string_view payload) {
    bool sent = false;
    loop_.Invoke([&] {
        sent = socket_->host().Send(to, id, payload, socket_->now());
        socket_->Wake();
    });
    return sent;
}

void Peer::Close(const Endpoint& remote, bool notify) {
    loop_.Invoke([&] { socket_->host().Close(remote, notify, socket_->now()); });
}

int Peer::LastPing(const Endpoint& remote) const {
    int ping = -1;
    loop_.Invoke([&] { ping = socket_->host().LastPing(remote); });
    return ping;
}

std::uint64_t Peer::updates() const {
    std::uint64_t updates = 0;
    loop_.Invoke([&] { updates = socket_->updates(); });
    return updates;
}

std::size_t Peer::Backlog(const Endpoint& remote) const {
    std::size_t backlog = 0;
    loop_.Invoke([&] { backlog = socket_->host().Backlog(remote); });
    return backlog;
}

}  // namespace engine::io::rudp
