#include "engine/io/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/io/io_error.h"

namespace engine::io {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr int kFirstErrorStatus = 300;  // A redirect that ends a transfer is one that was not followed.
constexpr std::size_t kMaxBodySize = std::size_t{1} << 30;

std::string Escape(const std::string& text) {
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size())), curl_free);
    if (!escaped) throw IoError("cannot encode a form field");
    return escaped.get();
}

bool IsLoopback(std::string_view url) {
    url.remove_prefix(std::min(url.find("://"), url.size()));
    return url.starts_with("://127.0.0.1:") || url.starts_with("://localhost:") ||
           url.starts_with("://[::1]:");
}

std::string EncodeForm(const HttpForm& form) {
    std::string body;
    for (const auto& [name, value] : form)
        body += (body.empty() ? "" : "&") + Escape(name) + "=" + Escape(value);
    return body;
}

}  // namespace

class HttpRequest::Transfer {
public:
    Transfer(const std::string& url, const std::optional<std::string>& form_body, Clock::duration timeout)
        : timeout_(timeout) {
        if (!easy_ || !multi_) throw IoError("cannot start an HTTP request");
        Set(CURLOPT_URL, url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, url.starts_with("https:") ? "https" : "http,https");
        Set(CURLOPT_FOLLOWLOCATION, form_body ? 0L : 1L);  // A form goes to the named address or nowhere.
        Set(CURLOPT_MAXREDIRS, kMaxRedirects);
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_ERRORBUFFER, error_text_.data());
        Set(CURLOPT_WRITEFUNCTION, &Transfer::Append);
        Set(CURLOPT_WRITEDATA, this);
        if (IsLoopback(url)) Set(CURLOPT_NOPROXY, "*");  // No proxy could reach a server on this machine.
        if (form_body) Set(CURLOPT_COPYPOSTFIELDS, form_body->c_str());
        curl_multi_add_handle(multi_.get(), easy_.get());
    }

    ~Transfer() { Finish("aborted"); }

    bool Poll() {
        if (done_) return true;
        int count = 0;
        if (const CURLMcode code = curl_multi_perform(multi_.get(), &count); code != CURLM_OK) {
            Finish(curl_multi_strerror(code));
        } else if (const CURLMsg* ended = curl_multi_info_read(multi_.get(), &count)) {
            Finish(Describe(ended->data.result));
        } else if (Clock::now() - last_progress_ > timeout_) {
            Finish("timed out");
        }
        return done_;
    }

    void Finish(std::string error) {
        if (std::exchange(done_, true)) return;
        response_.error = std::move(error);
        curl_multi_remove_handle(multi_.get(), easy_.get());
    }

    float progress() const {
        if (done_ && response_.ok()) return 1;
        curl_off_t total = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        return total > 0
                   ? std::min(1.0f, static_cast<float>(response_.body.size()) / static_cast<float>(total))
                   : 0;
    }

    const HttpResponse& response() const { return response_; }

private:
    static std::size_t Append(char* bytes, std::size_t, std::size_t count, void* context) {
        auto& transfer = *static_cast<Transfer*>(context);
        if (transfer.response_.body.size() + count > kMaxBodySize) return 0;
        transfer.response_.body.append(bytes, count);
        transfer.last_progress_ = Clock::now();
        return count;
    }

    template <class Value>
    void Set(CURLoption option, Value value) {
        const CURLcode code = curl_easy_setopt(easy_.get(), option, value);
        if (code != CURLE_OK)
            throw IoError(std::string("cannot prepare an HTTP request: ") + curl_easy_strerror(code));
    }

    /// Records the status and gives the error text of a transfer that ended by itself.
    std::string Describe(CURLcode result) {
        long status = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        response_.status = static_cast<int>(status);
        if (result != CURLE_OK) return error_text_[0] ? error_text_.data() : curl_easy_strerror(result);
        return status >= kFirstErrorStatus ? "HTTP status " + std::to_string(status) : "";
    }

    std::array<char, CURL_ERROR_SIZE> error_text_{};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{curl_easy_init(), curl_easy_cleanup};
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{curl_multi_init(), curl_multi_cleanup};
    Clock::duration timeout_;
    Clock::time_point last_progress_ = Clock::now();
    HttpResponse response_;
    bool done_ = false;
};

HttpRequest::HttpRequest(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;
HttpRequest::~HttpRequest() = default;

bool HttpRequest::Poll() { return transfer_->Poll(); }
void HttpRequest::Abort() { transfer_->Finish("aborted"); }
float HttpRequest::progress() const { return transfer_->progress(); }
const HttpResponse& HttpRequest::response() const { return transfer_->response(); }

HttpRequest HttpClient::Get(const std::string& url) const {
    return HttpRequest(std::make_unique<HttpRequest::Transfer>(url, std::nullopt, timeout_));
}

HttpRequest HttpClient::Post(const std::string& url, const HttpForm& form) const {
    return HttpRequest(std::make_unique<HttpRequest::Transfer>(url, EncodeForm(form), timeout_));
}

}  // namespace engine::io
