#pragma once

#include <cstdint>
#include <memory>

#include "tests/engine/io/lossy/lossy_link.h"

namespace test {

/// Stands between any number of UDP clients and one server on loopback, and mistreats datagrams both ways.
class LossyUdpProxy {
public:
    explicit LossyUdpProxy(std::uint16_t server_port, LossyLink link = {});
    ~LossyUdpProxy();

    /// Where the clients should send.
    std::uint16_t port() const;
    /// How many datagrams it has lost so far.
    int dropped() const;
    /// While cut, nothing gets through.
    void SetCut(bool cut);

private:
    class Relay;
    std::unique_ptr<Relay> relay_;
};

}  // namespace test
