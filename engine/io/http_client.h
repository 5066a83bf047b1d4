#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::io {

/// The text as one part of an address's path or query, or one name or value of a form: ASCII letters, digits
/// and "-._~" stay, every other byte becomes "%" and two capital hexadecimal digits.
std::string EscapeUrlPart(std::string_view text);

/// Names and values, sent URL-encoded in this order.
using HttpForm = std::vector<std::pair<std::string, std::string>>;
/// Names and values, in the order they were given or received; a name may occur more than once.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { kGet, kPost, kPut, kDelete };

/// One request in full. Only a POST or PUT carries its body; no Content-Type is sent unless a header names
/// one.
struct HttpCall {
    HttpMethod method = HttpMethod::kGet;
    std::string url;
    HttpHeaders headers;
    std::shared_ptr<const std::string> body;  ///< Shared, not copied: uploads can be large.
    /// The whole exchange must end within this; zero waits as long as bytes keep moving.
    std::chrono::milliseconds deadline{0};
    /// Waits for the server's consent before a large body, as HTTP/1.1 allows.
    bool expect_continue = true;
    /// The connection must stand within this; zero leaves it to the library.
    std::chrono::milliseconds connect_timeout{0};
    /// The largest body accepted, below the client's own bound of 1 GiB; an answer that announces more, or
    /// brings more, fails.
    std::optional<std::uint64_t> largest_body;
    /// Takes the body piece by piece as it arrives, in place of the response, and gives why it refuses a
    /// piece, which ends the transfer with that error, or nothing. Called inside Poll.
    std::function<std::string(std::string_view)> sink;
};

struct HttpResponse {
    int status = 0;  ///< 0 when no answer came.
    std::string body;
    std::string error;    ///< Empty on success; a status outside the 200s is an error too.
    HttpHeaders headers;  ///< Of the final answer.
    /// The request's headers that were not sent, each with the reason; their values are never repeated.
    std::vector<std::pair<std::string, std::string>> refused_headers;

    bool ok() const { return error.empty(); }
    /// The first value of a header, by name in any case; empty when absent.
    std::string Header(std::string_view name) const;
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

    /// The downloaded share, 0 to 1; 0 while the size is unknown. It counts what went to a sink too.
    float progress() const;
    /// The share of the body sent, 0 to 1; 1 for a request without a body once it has ended.
    float upload_progress() const;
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

    /// `largest_body` as in HttpCall.
    [[nodiscard]] HttpRequest Get(const std::string& url,
                                  std::optional<std::uint64_t> largest_body = {}) const;
    [[nodiscard]] HttpRequest Post(const std::string& url, const HttpForm& form,
                                   std::optional<std::uint64_t> largest_body = {}) const;
    /// The call's own deadline, when it has one, replaces the client's stall time-out.
    [[nodiscard]] HttpRequest Send(HttpCall call) const;

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace engine::io
