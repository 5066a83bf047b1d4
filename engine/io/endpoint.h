#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::io {

struct Endpoint {
    std::string address;  ///< Numeric, IPv4 or IPv6.
    std::uint16_t port = 0;

    bool is_v6() const { return address.find(':') != std::string::npos; }
    auto operator<=>(const Endpoint&) const = default;
};

/// The addresses of a host; blocks while it asks. Throws IoError for an unknown host or an impossible port.
std::vector<Endpoint> Resolve(const std::string& host, int port);

}  // namespace engine::io
