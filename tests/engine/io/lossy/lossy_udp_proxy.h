#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "tests/engine/io/lossy/lossy_link.h"

namespace test {

/// Where the proxy and its server stand on the loopback network.
struct ProxyPlacement {
    const char* server_address = "127.0.0.1";
    /// Where the clients send. A client that binds the server's port on all addresses needs the proxy on an
    /// address of its own, and both of them with SO_REUSEADDR.
    const char* front_address = "127.0.0.1";
    bool reuse_front = false;
};

/// Stands between any number of UDP clients and one server on loopback, and mistreats datagrams both ways.
class LossyUdpProxy {
public:
    explicit LossyUdpProxy(std::uint16_t server_port, LossyLink link = {}, ProxyPlacement placement = {});
    ~LossyUdpProxy();

    /// Where the clients should send.
    std::uint16_t port() const;
    /// How many datagrams it has lost so far.
    int dropped() const;
    /// While cut, nothing gets through.
    void SetCut(bool cut);
    /// Datagrams from the clients that this picks are lost, and nothing else more than the link loses.
    void DropTowardsServer(std::function<bool(std::string_view datagram)> picks);

private:
    class Relay;
    std::unique_ptr<Relay> relay_;
};

}  // namespace test
