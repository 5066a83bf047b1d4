/*
 * Relays UDP datagrams between clients and one server while losing, doubling and delaying them as
 * a LossyLink decides. Clients send to a front port; each gets a back port of its own towards the
 * server, and replies to that port return through the front. Receiving, timing and sending all run
 * on one thread of the relay. Other threads only read the counter and the port, flip the cut
 * switch or replace the drop filter.
 */
#include "tests/engine/io/lossy/lossy_udp_proxy.h"

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace test {

namespace asio = boost::asio;
using asio::ip::udp;
using boost::system::error_code;

class LossyUdpProxy::Relay {
public:
    Relay(std::uint16_t server_port, LossyLink link, ProxyPlacement placement)
        : server_(asio::ip::make_address(placement.server_address), server_port),
          link_(link),
          front_(context_, asio::ip::make_address(placement.front_address), placement.reuse_front) {
        Listen(front_, [this](const udp::endpoint& client, const std::string& bytes) {
            // Filtered datagrams go before the link decides, so they count as dropped without
            // using up any of its random numbers.
            if (Picked(bytes)) {
                ++dropped;
                return;
            }
            Forward(BackOf(client), server_, bytes);
        });
        // Started last, when the first receive is already pending: run() returns as soon as it has
        // no work.
        thread_ = std::jthread([this] { context_.run(); });
    }

    // Makes run() return, without which joining the thread would wait forever, as a receive is
    // always pending.
    ~Relay() { context_.stop(); }

    std::uint16_t port() const { return front_.socket.local_endpoint().port(); }

    std::atomic<int> dropped = 0;
    std::atomic<bool> cut = false;

    void DropTowardsServer(std::function<bool(std::string_view)> picks) {
        const std::lock_guard lock(mutex_);
        towards_server_ = std::move(picks);
    }

private:
    bool Picked(std::string_view bytes) {
        const std::lock_guard lock(mutex_);
        // The filter runs on the relay's thread with the lock held, so it must not call
        // DropTowardsServer itself. An empty one picks nothing.
        return towards_server_ && towards_server_(bytes);
    }

    // A pending receive writes into the buffer and sender, so a Port must not move. The map that
    // holds the back ports keeps its elements in place.
    struct Port {
        explicit Port(asio::io_context& context,
                      const asio::ip::address& address = asio::ip::address_v4::loopback(), bool reuse = false)
            : socket(context, udp::v4()) {
            // Takes effect only if set before bind. Port 0 there lets the system choose a free
            // one.
            socket.set_option(udp::socket::reuse_address(reuse));
            socket.bind({address, 0});
        }

        udp::socket socket;
        udp::endpoint sender;
        std::array<char, 2048> buffer;
    };

    using Handler = std::function<void(const udp::endpoint& sender, std::string bytes)>;

    void Listen(Port& port, const Handler& handler) {
        port.socket.async_receive_from(asio::buffer(port.buffer), port.sender,
                                       [this, &port, handler](error_code error, std::size_t size) {
                                           // The handler gets a copy of the bytes, so the buffer
                                           // is free for the next receive. An error skips one
                                           // datagram but doesn't end the listening.
                                           if (!error) handler(port.sender, {port.buffer.data(), size});
                                           Listen(port, handler);
                                       });
    }

    /// Each client has a port of its own towards the server, which thus tells them apart.
    Port& BackOf(const udp::endpoint& client) {
        // Opens a socket only for a client not seen before; later datagrams from the same address
        // and port find the existing one.
        const auto [entry, is_new] = backs_.try_emplace(client, context_);
        if (is_new) {
            Listen(entry->second, [this, client](const udp::endpoint&, const std::string& bytes) {
                Forward(front_, client, bytes);
            });
        }
        return entry->second;
    }

    void Forward(Port& from, const udp::endpoint& to, const std::string& bytes) {
        // While cut, the link isn't asked, so its random sequence continues where it stopped once
        // the cut ends.
        const auto delays = cut ? std::vector<std::chrono::milliseconds>() : link_.NextDelays();
        if (delays.empty()) ++dropped;
        for (const auto delay : delays) {
            // The handler holds the timer, which would otherwise be destroyed, and its wait
            // cancelled, at the end of this pass. The port is held by reference, which works
            // because back ports are never removed.
            const auto timer = std::make_shared<asio::steady_timer>(context_, delay);
            timer->async_wait([timer, &from, to, bytes](error_code error) {
                from.socket.send_to(asio::buffer(bytes), to, 0, error);
            });
        }
    }

    asio::io_context context_;
    udp::endpoint server_;
    LossyLink link_;
    std::mutex mutex_;
    std::function<bool(std::string_view)> towards_server_;
    Port front_;
    std::map<udp::endpoint, Port> backs_;
    // Declared last and so destroyed first: the thread is joined before the ports and the context
    // it uses go away.
    std::jthread thread_;
};

LossyUdpProxy::LossyUdpProxy(std::uint16_t server_port, LossyLink link, ProxyPlacement placement)
    : relay_(std::make_unique<Relay>(server_port, link, placement)) {}

LossyUdpProxy::~LossyUdpProxy() = default;

std::uint16_t LossyUdpProxy::port() const { return relay_->port(); }
int LossyUdpProxy::dropped() const { return relay_->dropped; }
// Datagrams already waiting on a timer are still sent after a cut.
void LossyUdpProxy::SetCut(bool cut) { relay_->cut = cut; }

void LossyUdpProxy::DropTowardsServer(std::function<bool(std::string_view)> picks) {
    relay_->DropTowardsServer(std::move(picks));
}

}  // namespace test
