#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine::io {
class EventLoop;
}

namespace httplib {
class Server;
}

namespace localserver {

class Services;

/// The HTTP side: the server description and the account service. Its threads reach `services` through the
/// loop.
class WebService {
public:
    /// Throws when it cannot listen.
    WebService(engine::io::EventLoop& loop, Services& services);
    ~WebService();

    std::uint16_t port() const { return port_; }
    /// Ends in "/".
    std::string url() const;

private:
    void Bind();
    void ServeDescriptions();
    void ServeAccounts();

    engine::io::EventLoop& loop_;
    Services& services_;
    std::unique_ptr<httplib::Server> http_;
    std::uint16_t port_ = 0;
    std::jthread listener_;
};

}  // namespace localserver
