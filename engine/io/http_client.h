#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::io {

/// Names and values, sent URL-encoded in this order.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    int status = 0;  ///< 0 when no answer came.
    std::string body;
    std::string error;  ///< Empty on success; a status outside the 200s is an error too.

    bool ok() const { return error.empty(); }
};

/// One transfer. It advances only inside Poll, so it completes on the thread that waits for it:
///
///     auto request = http.Get(url);
///     while (!request.Poll()) co_await NextFrame();
///
/// Destroying it aborts it.
class HttpRequest {
public:
    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    ~HttpRequest();

    /// Does what can be done without blocking; true once the transfer has ended, well or badly.
    bool Poll();
    /// Ends the transfer with an error.
    void Abort();

    /// The downloaded share, 0 to 1; 0 while the size is unknown.
    float progress() const;
    /// Complete once Poll has returned true.
    const HttpResponse& response() const;

private:
    friend class HttpClient;
    class Transfer;
    explicit HttpRequest(std::unique_ptr<Transfer> transfer);

    std::unique_ptr<Transfer> transfer_;
};

/// Starts HTTP and HTTPS requests. Certificates are checked and every other scheme is refused.
class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10'000};

    /// A request fails once it has made no progress for `timeout`, so a large download may take longer.
    explicit HttpClient(std::chrono::milliseconds timeout = kDefaultTimeout) : timeout_(timeout) {}

    [[nodiscard]] HttpRequest Get(const std::string& url) const;
    [[nodiscard]] HttpRequest Post(const std::string& url, const HttpForm& form) const;

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace engine::io
