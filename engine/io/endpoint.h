#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::io {

class EventLoop;

struct Endpoint {
    std::string address;  ///< Numeric, IPv4 or IPv6.
    std::uint16_t port = 0;

    bool is_v6() const { return address.find(':') != std::string::npos; }
    auto operator<=>(const Endpoint&) const = default;
};

/// The addresses of a host; blocks while it asks. Throws IoError for an unknown host or an impossible port.
std::vector<Endpoint> Resolve(const std::string& host, int port);

/// Asks for a host's addresses on a thread of its own, as a name server may take many seconds to answer,
/// and hands the answer to `done` on the loop's thread. Once the look-up is destroyed, from any thread or
/// inside `done`, `done` is not called; the asking thread then ends unobserved. It must be destroyed before
/// its loop.
class HostLookup {
public:
    /// The addresses, or none and the text of the IoError that Resolve throws.
    using Done = std::function<void(std::vector<Endpoint> endpoints, const std::string& error)>;
    using Resolver = std::function<std::vector<Endpoint>(const std::string& host, int port)>;

    /// What the asking thread runs: Resolve, unless a test puts a slow or failing name server in its place.
    static inline Resolver resolver = Resolve;

    /// Throws IoError at once for an impossible port.
    HostLookup(EventLoop& loop, const std::string& host, int port, Done done);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine::io
