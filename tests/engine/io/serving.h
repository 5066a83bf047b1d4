#pragma once

#include <httplib.h>

#include <string>
#include <thread>

#include "tests/engine/io/wait_for.h"

namespace test {

/// Serves on a free loopback port for as long as it lives.
class Serving {
public:
    explicit Serving(httplib::Server& server) : server_(server), port_(server.bind_to_any_port("127.0.0.1")) {
        WaitFor([&] { return server_.is_running(); });
    }
    ~Serving() { server_.stop(); }

    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server& server_;
    int port_;
    std::jthread thread_{[this] { server_.listen_after_bind(); }};
};

}  // namespace test
