#include "localserver/web_service.h"

#include <httplib.h>
#include <netdb.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/io_error.h"
#include "localserver/asset_service.h"
#include "localserver/avatar_service.h"
#include "localserver/platform_service.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

constexpr std::size_t kWorkerThreads = 4;
constexpr std::size_t kLargestForm = 8192;
constexpr std::size_t kLargestUpload = std::size_t{1} << 30;
constexpr int kInternalError = 500;
constexpr int kPayloadTooLarge = 413;

/// Lets a restarted server take its port back at once. The library's default would also let two servers share
/// it.
void ReuseAddress(socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

using Clock = std::chrono::steady_clock;

/// Whether the socket is ready for `events` within `wait`.
bool Await(socket_t socket, short events, Clock::duration wait) {
    const auto until = Clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        pollfd ready{.fd = socket, .events = events};
        const int result = poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (result >= 0 || errno != EINTR) return result > 0;
    }
}

/// One connection's request and answer. Each read waits at most the read time-out, as the library's own
/// stream does, and none goes on past the request's deadline, so that a client that sends a byte now and then
/// holds its worker no longer than that.
class RequestStream final : public httplib::Stream {
public:
    RequestStream(socket_t socket, Clock::time_point deadline, Clock::duration read_timeout,
                  Clock::duration write_timeout)
        : socket_(socket), deadline_(deadline), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

    bool is_readable() const override {
        if (start_ < end_) return true;
        const auto left = deadline_ - Clock::now();
        return left > Clock::duration::zero() && Await(socket_, POLLIN, std::min(read_timeout_, left));
    }
    bool is_writable() const override { return Await(socket_, POLLOUT, write_timeout_); }

    ssize_t read(char* ptr, size_t size) override {
        if (start_ == end_) {
            if (!is_readable()) return -1;
            const ssize_t got = Retried([&] { return recv(socket_, buffer_.data(), buffer_.size(), 0); });
            if (got <= 0) return got;
            start_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const std::size_t taken = std::min(size, end_ - start_);
        std::memcpy(ptr, buffer_.data() + start_, taken);
        start_ += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        return Retried([&] { return send(socket_, ptr, size, MSG_NOSIGNAL); });
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Name(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Name(getsockname, ip, port); }
    socket_t socket() const override { return socket_; }

private:
    static ssize_t Retried(const std::function<ssize_t()>& call) {
        for (;;) {
            const ssize_t result = call();
            if (result >= 0 || errno != EINTR) return result;
        }
    }

    /// The numeric address and port of one end, or nothing when the socket has none.
    void Name(int (*end)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (end(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        std::array<char, NI_MAXHOST> host{};
        std::array<char, NI_MAXSERV> service{};
        if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(),
                        service.data(), service.size(), NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            return;
        ip = host.data();
        port = std::stoi(service.data());
    }

    socket_t socket_;
    Clock::time_point deadline_;
    Clock::duration read_timeout_;
    Clock::duration write_timeout_;
    std::array<char, 4096> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

/// The library's server with a deadline on each request as a whole, where the library's own reads each have
/// only a time-out, which a slow client can meet for ever.
class DeadlineServer final : public httplib::Server {
public:
    explicit DeadlineServer(std::chrono::milliseconds deadline) : deadline_(deadline) {}

private:
    /// Serves one request, as keep-alive is off.
    bool process_and_close_socket(socket_t socket) override {
        const auto seconds = [](time_t whole, time_t micro = 0) {
            return std::chrono::seconds(whole) + std::chrono::microseconds(micro);
        };
        bool served = false;
        if (svr_sock_ != INVALID_SOCKET && Await(socket, POLLIN, seconds(keep_alive_timeout_sec_))) {
            RequestStream stream(socket, Clock::now() + deadline_,
                                 seconds(read_timeout_sec_, read_timeout_usec_),
                                 seconds(write_timeout_sec_, write_timeout_usec_));
            bool closed = false;
            served = process_request(stream, /*close_connection=*/true, closed, nullptr);
        }
        shutdown(socket, SHUT_RDWR);
        close(socket);
        return served;
    }

    std::chrono::milliseconds deadline_;
};

}  // namespace

WebService::WebService(engine::io::EventLoop& loop, Services& services)
    : loop_(loop),
      services_(services),
      http_(std::make_unique<DeadlineServer>(services.settings.http_request_deadline)) {
    // The library takes ownership of the queue.
    http_->new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(kWorkerThreads).release(); };
    http_->set_socket_options(ReuseAddress);
    // Only uploads may be large; any other body is refused before it is read.
    http_->set_payload_max_length(kLargestUpload);
    http_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        const std::string length = request.get_header_value("Content-Length");
        const bool small = length.size() < 6 && length.find_first_not_of("0123456789") == std::string::npos &&
                           std::stoul("0" + length) <= kLargestForm &&
                           !request.has_header("Transfer-Encoding");
        if (small || TakesLargeBody(request.method, request.path))
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = kPayloadTooLarge;
        return httplib::Server::HandlerResponse::Handled;
    });
    // An idle connection would hold a worker and delay the shutdown; and the deadline is one request's.
    http_->set_keep_alive_max_count(1);
    ServeDescriptions();
    ServeAccounts();
    ServePlatform(*http_, services_.settings);
    ServeAssets(*http_, loop_, services_, [this] { return url(); });
    ServeAvatars(*http_, [this] { return url(); });
    Bind();
    listener_ = std::jthread([this] { http_->listen_after_bind(); });
    // A stop that came before this would be missed.
    while (!http_->is_running()) std::this_thread::yield();
}

WebService::~WebService() { http_->stop(); }

std::string WebService::url() const {
    const std::string& host = services_.host();
    return "http://" + (engine::io::Endpoint{host}.is_v6() ? "[" + host + "]" : host) + ":" +
           std::to_string(port_) + "/";
}

void WebService::Bind() {
    const Settings& settings = services_.settings;
    int port = settings.http_port;
    if (port == 0) {
        port = http_->bind_to_any_port(settings.address);
    } else if (!http_->bind_to_port(settings.address, port)) {
        port = -1;
    }
    if (port < 0) {
        throw engine::io::IoError("cannot listen on " + settings.address + ":" +
                                  std::to_string(settings.http_port) + ": " + std::strerror(errno));
    }
    port_ = static_cast<std::uint16_t>(port);
}

void WebService::ServeDescriptions() {
    const auto serve = [this](const char* path, std::function<nlohmann::json()> describe) {
        http_->Get(path, [this, describe](const httplib::Request&, httplib::Response& response) {
            loop_.Invoke([&] { response.set_content(describe().dump(), "application/json"); });
        });
    };
    serve(R"(/server\.json)", [this] {
        return nlohmann::json{{"default",
                               {{"review", 0},
                                {"account", url() + "account/"},
                                {"host", services_.host()},
                                {"port", services_.settings.game_port},
                                {"wh", 0},
                                {"whtext", ""}}}};
    });
    // The update check finds every version new enough.
    serve(R"(/info\.json)", [] { return nlohmann::json::object(); });
    serve(R"(/version/ver1\.0\.json)", [] {
        return nlohmann::json{{"ver_min", "1.0"}, {"ver_store", nlohmann::json::object()}};
    });
    serve(R"(/status\.json)", [this] {
        const Statistics& statistics = services_.relay.statistics();
        return nlohmann::json{{"checksums_compared", statistics.checksums_compared},
                              {"checksums_mismatched", statistics.checksums_mismatched},
                              {"battles_finished", statistics.battles_finished},
                              {"reports_disputed", statistics.reports_disputed}};
    });
}

void WebService::ServeAccounts() {
    const auto serve = [this](const std::string& operation, AccountStatus (WebService::*run)(const Form&)) {
        http_->Post("/account/" + operation, [this, operation, run](const Form& form,
                                                                    httplib::Response& response) {
            try {
                const AccountStatus status = (this->*run)(form);
                response.set_content(std::to_string(static_cast<int>(status)), "text/plain");
            } catch (const std::exception& error) {
                engine::Log::Error("server: the account service failed at {}: {}", operation, error.what());
                response.status = kInternalError;
            }
        });
    };
    serve("login", &WebService::SignIn);
    serve("reg", &WebService::Register);
    serve("chpwd", &WebService::ChangePassword);
}

// The hashes are made on the HTTP threads; only what touches the services goes through the loop.

void WebService::Transact(const std::function<void()>& work) {
    loop_.Invoke([&] { services_.Transact(work); });
}

PasswordTry WebService::TryPassword(const Form& form, const std::string& password_field) {
    const std::string password = form.get_param_value(password_field);
    PasswordTry attempt;
    Transact([&] {
        attempt = BeginPasswordTry(services_, form.remote_addr, form.get_param_value("username"), password);
    });
    if (!attempt.held_back) {
        const bool fits = PasswordFits(attempt, password);
        Transact([&] { attempt.status = EndPasswordTry(services_, attempt, fits); });
    }
    // The client says that the account cannot sign in for now, rather than that the password is wrong.
    if (attempt.held_back) attempt.status = AccountStatus::kHeldBack;
    return attempt;
}

AccountStatus WebService::SignIn(const Form& form) { return TryPassword(form, "password").status; }

AccountStatus WebService::Register(const Form& form) {
    const std::string username = form.get_param_value("username");
    const std::string password = form.get_param_value("password");
    if (!Accounts::AreValid(username, password)) return AccountStatus::kInvalid;
    // Each account becomes a new player at its first sign-in, so they come only as fast as new tokens do.
    bool allowed = false;
    loop_.Invoke([&] { allowed = services_.new_accounts.Take(form.remote_addr, services_.now()); });
    if (!allowed) {
        engine::Log::Warning("server: {} makes new accounts too fast", form.remote_addr);
        return AccountStatus::kHeldBack;
    }
    const std::string hash = HashPassword(password);
    AccountStatus status{};
    Transact([&] { status = services_.accounts.Register(username, hash); });
    return status;
}

AccountStatus WebService::ChangePassword(const Form& form) {
    const std::string new_password = form.get_param_value("new_password");
    if (!Accounts::IsValidPassword(new_password)) return AccountStatus::kInvalid;
    const PasswordTry attempt = TryPassword(form, "old_password");
    if (attempt.status != AccountStatus::kOk) return attempt.status;
    const std::string hash = HashPassword(new_password);
    Transact([&] { services_.accounts.SetPasswordHash(attempt.guid, hash); });
    return AccountStatus::kOk;
}

}  // namespace localserver
