#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "localserver/password_tries.h"

namespace engine::io {
class EventLoop;
}

namespace httplib {
class Server;  // NOLINT(bugprone-forward-declaration-namespace): the HTTP library's, not ours
struct Request;
}  // namespace httplib

namespace localserver {

class HttpServer;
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

    using Form = httplib::Request;
    /// Runs `work` as one transaction on the loop's thread, and waits for it.
    void Transact(const std::function<void()>& work);
    /// Runs `work`, a password's hash, on the server's hashing threads, as a sign-in on a game link is, and
    /// waits for it. False, and nothing runs, while the address has as many under way as it may.
    [[nodiscard]] bool Hash(const std::string& address, const std::function<void()>& work);
    /// Checks the password of the form's "username" in the field of that name.
    PasswordTry TryPassword(const Form& form, const std::string& password_field);
    AccountStatus SignIn(const Form& form);
    AccountStatus Register(const Form& form);
    AccountStatus ChangePassword(const Form& form);

    engine::io::EventLoop& loop_;
    Services& services_;
    std::unique_ptr<HttpServer> http_;
    std::uint16_t port_ = 0;
    std::jthread listener_;
};

}  // namespace localserver
