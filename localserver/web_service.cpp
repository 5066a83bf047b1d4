/*
 * Runs the HTTP side of the server: a filter for incoming requests, the JSON descriptions that
 * clients read, and the account operations. Requests arrive on the HTTP server's threads, while
 * work on the shared services is passed to the event loop, and the requesting thread waits for it.
 * Password hashing is the exception: it is deferred through the services, so that neither the loop
 * nor the HTTP threads do it. The constructor sets up the filter and the routes, then binds the
 * port, and only then starts to listen.
 */
#include "localserver/web_service.h"

#include <httplib.h>
#include <cstring>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/io_error.h"
#include "localserver/asset_service.h"
#include "localserver/avatar_service.h"
#include "localserver/http_server.h"
#include "localserver/other_sites.h"
#include "localserver/platform_service.h"
#include "localserver/refusal_log.h"
#include "localserver/services.h"
#include "localserver/storage/secrets.h"

namespace localserver {
namespace {

constexpr std::size_t kLargestForm = 8192;
constexpr std::size_t kLargestUpload = std::size_t{1} << 30;
constexpr int kInternalError = 500;
constexpr int kForbidden = 403;
constexpr int kPayloadTooLarge = 413;

/// Lets a restarted server take its port back at once. The library's default would also let two servers share
/// it.
void ReuseAddress(socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

WebService::WebService(engine::io::EventLoop& loop, Services& services)
    : loop_(loop),
      services_(services),
      http_(std::make_unique<HttpServer>(
          HttpServer::Limits{.request = services.settings.http_headers_deadline,
                             .upload = services.settings.http_request_deadline})) {
    http_->set_socket_options(ReuseAddress);
    // Only uploads may be large; any other body is refused before it is read.
    http_->set_payload_max_length(kLargestUpload);
    // Runs before routing and before the body is read. Handled ends the request with the response
    // as it stands, while Unhandled lets it go on to its route.
    http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // Keeps a missing header apart from an empty one, which get_header_value alone would not.
        const auto header = [&](const char* name) -> std::optional<std::string> {
            if (!request.has_header(name)) return std::nullopt;
            return request.get_header_value(name);
        };
        const std::optional<std::string> host = header("Host");
        const std::optional<std::string> origin = header("Origin");
        const std::string_view other_site = OtherSiteRefusal(
            {.address = services_.settings.address, .public_host = services_.settings.public_host},
            request.method, host, origin);
        // An empty text means that the request is not refused; otherwise it is the reason, which
        // goes both to the log and to the sender.
        if (!other_site.empty()) {
            RefusalLog::Warning("server: refused {} {} from {}: {}", request.method, request.path,
                                request.remote_addr, other_site);
            response.status = kForbidden;
            response.set_content(std::string(other_site), "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The checks run from left to right, so stoul sees at most five characters, all digits,
        // and cannot fail or overflow. The leading "0" turns a missing length into 0, which lets a
        // plain GET through. "8192" passes, "8193" is over the limit, "100000" is too long and
        // "-1" has a character that is no digit. A body with Transfer-Encoding need not state its
        // length, so it does not count as small.
        const std::string length = request.get_header_value("Content-Length");
        const bool small = length.size() < 6 && length.find_first_not_of("0123456789") == std::string::npos &&
                           std::stoul("0" + length) <= kLargestForm &&
                           !request.has_header("Transfer-Encoding");
        // Asked before the small limit is applied, so these paths are bound only by
        // kLargestUpload.
        if (TakesLargeBody(request.method, request.path)) {
            HttpServer::AllowUpload();
            return httplib::Server::HandlerResponse::Unhandled;
        }
        if (small) return httplib::Server::HandlerResponse::Unhandled;
        response.status = kPayloadTooLarge;
        return httplib::Server::HandlerResponse::Handled;
    });
    ServeDescriptions();
    ServeAccounts();
    FinishPublishing(services_.settings);
    ServePlatform(*http_, services_.settings);
    // The address is passed as a function because port_ is set only in Bind, further down.
    ServeAssets(*http_, loop_, services_, [this] { return url(); });
    ServeAvatars(*http_, [this] { return url(); });
    // Throws when the port cannot be had, at a point where no listening thread has been started
    // yet.
    Bind();
    listener_ = std::jthread([this] { http_->listen_after_bind(); });
    // A stop that came before this would be missed.
    while (!http_->is_running()) std::this_thread::yield();
}

// Makes listen_after_bind return. The jthread joins when it is destroyed, and without the stop it
// would wait for a listener that never ends.
WebService::~WebService() { http_->stop(); }

std::string WebService::url() const {
    const std::string& host = services_.host();
    return "http://" + (engine::io::Endpoint{host}.is_v6() ? "[" + host + "]" : host) + ":" +
           std::to_string(port_) + "/";
}

void WebService::Bind() {
    const Settings& settings = services_.settings;
    int port = settings.http_port;
    // Port 0 lets the system choose a free one. Both ways of binding report failure as -1, so one
    // check below serves for both.
    if (port == 0) {
        port = http_->bind_to_any_port(settings.address);
    } else if (!http_->bind_to_port(settings.address, port)) {
        port = -1;
    }
    if (port < 0) {
        // Names the port from the settings, as `port` is only -1 by now.
        throw engine::io::IoError("cannot listen on " + settings.address + ":" +
                                  std::to_string(settings.http_port) + ": " + std::strerror(errno));
    }
    port_ = static_cast<std::uint16_t>(port);
    http_->WidenBacklog();
}

// The paths are regular expressions, hence the escaped dots.
void WebService::ServeDescriptions() {
    const auto serve = [this](const char* path, std::function<nlohmann::json()> describe) {
        // `describe` is copied into the handler, which is called long after `serve` has returned.
        http_->Get(path, [this, describe](const httplib::Request&, httplib::Response& response) {
            // The description is made on the loop, since it may read state that the loop's work
            // changes. The response can be captured by reference because Invoke returns only after
            // the work is done.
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

// The reply is the status as a bare number, so the numeric values of AccountStatus are part of
// what clients depend on. A refusal, such as an invalid name, is also an ordinary reply; only an
// exception gives status 500, with its text going to the log and not to the client.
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

// The hashes are not made on the HTTP threads, which are many: each hash takes 16 MiB that the thread that
// made it keeps, and a few dozen sign-ins left the server holding half a gibibyte.

void WebService::Transact(const std::function<void()>& work) {
    // Waits for the work to finish, so callers may capture their locals by reference and read the
    // results straight afterwards.
    loop_.Invoke([&] { services_.Transact(work); });
}

// Has three outcomes: false when the work was not taken and so never ran, an exception when it was
// taken but failed, and true when it ran to its end. The HTTP thread waits here while the loop
// stays free. `work` may refer to the caller's locals, as this does not return while it is still
// to run.
bool WebService::Hash(const std::string& address, const std::function<void()>& work) {
    // Shared because a std::function must be copyable and a promise is not.
    const auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> worked = done->get_future();
    bool taken = false;
    loop_.Invoke(
        [&] { taken = services_.Defer(address, work, [done](bool ended) { done->set_value(ended); }); });
    // Must come before the wait: nobody would set the promise of work that was not taken, and
    // get() would block for good.
    if (!taken) return false;
    if (!worked.get()) throw std::runtime_error("a password could not be hashed");
    return true;
}

// Works in three steps: the try is opened on the loop, the password is hashed away from it, and
// the result is recorded on the loop. The loop can therefore serve others between the two
// transactions.
PasswordTry WebService::TryPassword(const Form& form, const std::string& password_field) {
    const std::string password = form.get_param_value(password_field);
    PasswordTry attempt;
    Transact([&] {
        attempt = BeginPasswordTry(services_, form.remote_addr, form.get_param_value("username"), password);
    });
    bool fits = false;
    // The hash is made only when the try was let through with kOk. In the other cases `fits` stays
    // false, and only a refusal by Hash itself leads into the block.
    if (!attempt.held_back && attempt.status == AccountStatus::kOk &&
        !Hash(form.remote_addr, [&] { fits = PasswordFits(attempt, password); })) {
        // As many of the address's tries as it may have are under way: this one is refused unheard.
        attempt.held_back = true;
    }
    // Also runs for a try whose status was not kOk, with `fits` false. A try that was held back is
    // not ended here.
    if (!attempt.held_back) Transact([&] { attempt.status = EndPasswordTry(services_, attempt, fits); });
    // The client says that the account cannot sign in for now, rather than that the password is wrong.
    if (attempt.held_back) attempt.status = AccountStatus::kHeldBack;
    return attempt;
}

AccountStatus WebService::SignIn(const Form& form) { return TryPassword(form, "password").status; }

// Goes from the cheapest check to the dearest. Invalid input uses up none of the address's
// allowance, and an address over its allowance costs no hash. The allowance is not given back if a
// later step refuses.
AccountStatus WebService::Register(const Form& form) {
    const std::string username = form.get_param_value("username");
    const std::string password = form.get_param_value("password");
    if (!Accounts::AreValid(username, password)) return AccountStatus::kInvalid;
    // Each account becomes a new player at its first sign-in, so they come only as fast as new tokens do.
    bool allowed = false;
    // Invoke alone, without a transaction, but still on the loop, which all the HTTP threads
    // share.
    loop_.Invoke([&] { allowed = services_.new_accounts.Take(form.remote_addr, services_.now()); });
    if (!allowed) {
        RefusalLog::Warning("server: {} makes new accounts too fast", form.remote_addr);
        return AccountStatus::kHeldBack;
    }
    std::string hash;
    if (!Hash(form.remote_addr, [&] { hash = HashPassword(password); })) return AccountStatus::kHeldBack;
    AccountStatus status{};
    Transact([&] { status = services_.accounts.Register(username, hash); });
    return status;
}

AccountStatus WebService::ChangePassword(const Form& form) {
    const std::string new_password = form.get_param_value("new_password");
    // Checked before the old password is tried, so that an unusable new one does not count as a
    // try.
    if (!Accounts::IsValidPassword(new_password)) return AccountStatus::kInvalid;
    const PasswordTry attempt = TryPassword(form, "old_password");
    // Passes on whatever the try gave, so a caller who is held back learns that here just as at
    // sign-in.
    if (attempt.status != AccountStatus::kOk) return attempt.status;
    std::string hash;
    // A second hash, with a salt of its own, after the one that checked the old password. It can
    // be refused even though that one was taken, and the old password then stays in force.
    if (!Hash(form.remote_addr, [&] { hash = HashPassword(new_password); })) return AccountStatus::kHeldBack;
    Transact([&] { services_.accounts.SetPasswordHash(attempt.guid, hash); });
    return AccountStatus::kOk;
}

}  // namespace localserver
