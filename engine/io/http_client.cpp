/*
 * Runs HTTP transfers on libcurl's multi interface without a thread of its own. HttpClient fills
 * in a call and Send hands it to a Transfer, whose constructor turns it into libcurl options. From
 * then on Poll drives everything: libcurl calls AppendHeader and Append from inside it, and these
 * fill the response or record why the body was refused. An ending, good or bad, goes through
 * Finish, which keeps only the first one.
 */
#include "engine/io/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/ascii_case.h"
#include "engine/io/io_error.h"

namespace engine::io {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr int kFirstErrorStatus = 300;  // A redirect that ends a transfer is one that was not followed.
constexpr std::size_t kMaxBodySize = std::size_t{1} << 30;
constexpr long kReadBufferSize = 512 * 1024;  ///< Lets one poll take in a large share of a fast download.

// An address without "://" makes find give npos, which min cuts to the length, so the view ends up
// empty and the answer is false. The colon after the host is part of the match: "localhost:8080"
// counts, while "localhost" without a port, or a longer name that begins with it, does not.
bool IsLoopback(std::string_view url) {
    url.remove_prefix(std::min(url.find("://"), url.size()));
    return url.starts_with("://127.0.0.1:") || url.starts_with("://localhost:") ||
           url.starts_with("://[::1]:");
}

// The first pair leaves at least "=" in the body, so the empty test puts "&" before every later
// pair only. A space becomes "%20", not "+": the pairs (a, "x y") and (b, "") give "a=x%20y&b=".
std::string EncodeForm(const HttpForm& form) {
    std::string body;
    for (const auto& [name, value] : form)
        body += (body.empty() ? "" : "&") + EscapeUrlPart(name) + "=" + EscapeUrlPart(value);
    return body;
}

/// A header name is a token; a value may hold no line break, which would start another header.
std::string HeaderRefusal(const std::string& name, const std::string& value) {
    static constexpr std::string_view kTokenMarks = "!#$%&'*+-.^_`|~";
    if (name.empty()) return "a header needs a name";
    for (const char c : name) {
        // isalnum is undefined for negative values, which a plain char may hold for bytes above
        // 127; hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c)) && kTokenMarks.find(c) == std::string_view::npos)
            return "a header name may hold only letters, digits and " + std::string(kTokenMarks);
    }
    // The length 3 is given because a view made from the bare literal would stop at its zero byte.
    // A zero has to be refused too, since AddHeader passes the line on as a C string, which would
    // end there.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return "a header value may hold no line break";
    return "";
}

}  // namespace

std::string EscapeUrlPart(std::string_view text) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    // Spelled out as ranges because the result must not depend on the locale, as isalnum's does.
    const auto unreserved = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_' || c == '~';
    };
    std::string escaped;
    for (const char c : text) {
        if (unreserved(c)) {
            escaped += c;
        } else {
            // Without the cast a byte such as 0xC3 could be negative, and the shift below would
            // index before the digits. With it, 0xC3 gives "%C3".
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 0xf];
        }
    }
    return escaped;
}

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameIgnoringCase(key, name)) return value;
    // A header that came with an empty value gives the same result as one that did not come.
    return "";
}

// Owns one transfer and its libcurl handles. libcurl keeps pointers to this object and to its
// error buffer, so it must stay at one address: HttpRequest holds it through a unique_ptr and can
// be moved while the Transfer stays put.
class HttpRequest::Transfer {
public:
    // Either the deadline or the stall time-out applies, not both: with a deadline, timeout_
    // becomes the longest duration and its test in Poll cannot come true. The initialisers read
    // call_, which works because call_ is declared first. A throw from here skips the destructor,
    // but the members still free what they hold.
    Transfer(HttpCall call, Clock::duration stall_timeout)
        : call_(std::move(call)),
          timeout_(call_.deadline.count() > 0 ? Clock::duration::max() : stall_timeout),
          largest_body_(std::min<std::uint64_t>(call_.largest_body.value_or(kMaxBodySize), kMaxBodySize)) {
        if (!easy_ || !multi_) throw IoError("cannot start an HTTP request");
        if (call_.deadline.count() > 0) deadline_ = Clock::now() + call_.deadline;
        const bool sends_body = call_.method == HttpMethod::kPost || call_.method == HttpMethod::kPut;
        Set(CURLOPT_URL, call_.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        // A request that began on https is not led down to plain http by a redirect.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, call_.url.starts_with("https:") ? "https" : "http,https");
        Set(CURLOPT_FOLLOWLOCATION, sends_body ? 0L : 1L);  // A body goes to the named address or nowhere.
        Set(CURLOPT_MAXREDIRS, kMaxRedirects);
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_ERRORBUFFER, error_text_.data());
        Set(CURLOPT_WRITEFUNCTION, &Transfer::Append);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &Transfer::AppendHeader);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_BUFFERSIZE, kReadBufferSize);
        // An announced length past the bound fails before any of the body comes.
        Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largest_body_));
        if (call_.connect_timeout.count() > 0)
            Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(call_.connect_timeout.count()));
        if (IsLoopback(call_.url))
            Set(CURLOPT_NOPROXY, "*");  // No proxy could reach a server on this machine.
        switch (call_.method) {
            case HttpMethod::kGet:
                break;
            case HttpMethod::kDelete:
                Set(CURLOPT_CUSTOMREQUEST, "DELETE");
                break;
            case HttpMethod::kPost:
            case HttpMethod::kPut: {
                // An absent body is sent as an empty one, so that the two options below have a
                // length and a pointer to take.
                if (!call_.body) call_.body = std::make_shared<const std::string>();
                Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call_.body->size()));
                // libcurl does not copy these bytes. call_ shares ownership of the string, which
                // keeps them in place until the transfer is gone. Setting the fields also makes
                // the request a POST, so a PUT only has to change the verb.
                Set(CURLOPT_POSTFIELDS, call_.body->data());
                if (call_.method == HttpMethod::kPut) Set(CURLOPT_CUSTOMREQUEST, "PUT");
                break;
            }
        }
        bool has_content_type = false;
        for (const auto& [name, value] : call_.headers) {
            // A refused header does not stop the request: it goes out without that header, and the
            // caller finds the reason in the response.
            if (std::string refusal = HeaderRefusal(name, value); !refusal.empty()) {
                response_.refused_headers.emplace_back(name, std::move(refusal));
                continue;
            }
            has_content_type |= SameIgnoringCase(name, "Content-Type");
            // libcurl reads "Name:" as an order to leave that header out, and "Name;" as one to
            // send it with an empty value.
            AddHeader(name + (value.empty() ? ";" : ": " + value));
        }
        // The library would name a form for any body; only the caller knows what its body is.
        if (sends_body && !has_content_type) AddHeader("Content-Type:");
        // A name with nothing after the colon removes the Expect header that libcurl would add by
        // itself, so the body goes out without waiting for consent.
        if (sends_body && !call_.expect_continue) AddHeader("Expect:");
        if (header_list_) Set(CURLOPT_HTTPHEADER, header_list_.get());
        // This comes last, so that a throw from any step above leaves a handle that was never
        // added and needs no removal.
        curl_multi_add_handle(multi_.get(), easy_.get());
    }

    ~Transfer() { Finish("aborted"); }

    // One call moves what is ready and returns. The end of the transfer is looked at before the
    // clock, so an answer that completes in this very call counts even when the deadline has just
    // passed.
    bool Poll() {
        if (done_) return true;
        int count = 0;
        if (const CURLMcode code = curl_multi_perform(multi_.get(), &count); code != CURLM_OK) {
            Finish(curl_multi_strerror(code));
        } else if (const CURLMsg* ended = curl_multi_info_read(multi_.get(), &count)) {
            // Describe reads the result before Finish removes the handle, because the message that
            // holds it does not survive the removal.
            Finish(Describe(ended->data.result));
        } else if (const auto now = Clock::now(); now - last_progress_ > timeout_ || now > deadline_) {
            Finish("timed out");
        }
        return done_;
    }

    // The first ending wins: an Abort or the destructor after a finished transfer changes neither
    // the error nor the handles.
    void Finish(std::string error) {
        if (std::exchange(done_, true)) return;
        response_.error = std::move(error);
        curl_multi_remove_handle(multi_.get(), easy_.get());
    }

    // libcurl gives -1 for an unknown length, which counts as 0 here. With 512 of 2048 bytes taken
    // the result is 0.25; a transfer that ended well is 1 even if its length was never known.
    float progress() const {
        if (done_ && response_.ok()) return 1;
        curl_off_t total = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        return total > 0 ? std::min(1.0f, static_cast<float>(received_) / static_cast<float>(total)) : 0;
    }

    float upload_progress() const {
        // Also keeps the division below from having an empty body's zero under it.
        if (!call_.body || call_.body->empty()) return done_ ? 1.0f : 0.0f;
        curl_off_t sent = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
        return std::min(1.0f, static_cast<float>(sent) / static_cast<float>(call_.body->size()));
    }

    const HttpResponse& response() const { return response_; }

private:
    void AddHeader(const std::string& line) {
        curl_slist* grown = curl_slist_append(header_list_.get(), line.c_str());
        // A failed append leaves the old list untouched and still owned by header_list_.
        if (!grown) throw IoError("cannot prepare an HTTP request's headers");
        // The grown list begins with the nodes that the old one held: it takes them over.
        static_cast<void>(header_list_.release());
        header_list_.reset(grown);
    }

    /// Keeps the headers of the last answer only: a redirect or an interim answer starts them afresh.
    static std::size_t AppendHeader(char* bytes, std::size_t, std::size_t count, void* context) {
        auto& transfer = *static_cast<Transfer*>(context);
        std::string_view line(bytes, count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            transfer.response_.headers.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            // Only the first colon splits the line, so "ETag: a:b" is kept as the name "ETag" and
            // the value "a:b".
            transfer.response_.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        transfer.last_progress_ = Clock::now();
        return count;
    }

    static std::size_t Append(char* bytes, std::size_t, std::size_t count, void* context) {
        auto& transfer = *static_cast<Transfer*>(context);
        // The bound itself is allowed: with a bound of 10 and 8 bytes taken, a piece of 2 passes
        // and one of 3 is refused. This catches answers that announced no length. Returning a
        // count other than the one given makes libcurl end the transfer, and Describe then reports
        // refusal_.
        if (transfer.received_ + count > transfer.largest_body_) {
            transfer.refusal_ = TooLarge(transfer.largest_body_);
            std::string().swap(transfer.response_.body);  // Of no use to anyone now.
            return 0;
        }
        if (transfer.call_.sink) {
            // A standard exception from the sink is turned into a refusal here, as it must not
            // unwind through libcurl's C frames.
            try {
                transfer.refusal_ = transfer.call_.sink(std::string_view(bytes, count));
            } catch (const std::exception& error) {
                transfer.refusal_ = error.what();
            }
            if (!transfer.refusal_.empty()) return 0;
        } else {
            transfer.response_.body.append(bytes, count);
        }
        transfer.received_ += count;
        transfer.last_progress_ = Clock::now();
        return count;
    }

    static std::string TooLarge(std::uint64_t bound) {
        return "the answer is larger than " + std::to_string(bound) + " bytes";
    }

    // curl_easy_setopt is variadic and reads its argument by the option's type, with no
    // conversion. The value must therefore already be a long for plain numbers and a curl_off_t
    // for the _LARGE options; an int could be misread.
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
        // Comes first because libcurl knows a refused piece only as a failed write, while refusal_
        // holds the actual reason. The status is already recorded above, so a failed transfer can
        // still show one.
        if (!refusal_.empty()) return refusal_;
        if (result == CURLE_FILESIZE_EXCEEDED) return TooLarge(largest_body_);
        if (result != CURLE_OK) return error_text_[0] ? error_text_.data() : curl_easy_strerror(result);
        return status >= kFirstErrorStatus ? "HTTP status " + std::to_string(status) : "";
    }

    HttpCall call_;
    std::array<char, CURL_ERROR_SIZE> error_text_{};
    // Declared before easy_, and so freed after it, because libcurl uses the list without copying
    // it.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list_{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{curl_easy_init(), curl_easy_cleanup};
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{curl_multi_init(), curl_multi_cleanup};
    Clock::duration timeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
    Clock::time_point last_progress_ = Clock::now();
    HttpResponse response_;
    std::uint64_t largest_body_;
    std::uint64_t received_ = 0;  ///< Body bytes taken, kept or sunk.
    std::string refusal_;         ///< Why this end refused the body.
    bool done_ = false;
};

HttpRequest::HttpRequest(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
// Defaulted here because destroying the unique_ptr needs the complete Transfer. A request that was
// moved from holds none and may only be assigned to or destroyed.
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;
HttpRequest::~HttpRequest() = default;

bool HttpRequest::Poll() { return transfer_->Poll(); }
void HttpRequest::Abort() { transfer_->Finish("aborted"); }
float HttpRequest::progress() const { return transfer_->progress(); }
float HttpRequest::upload_progress() const { return transfer_->upload_progress(); }
const HttpResponse& HttpRequest::response() const { return transfer_->response(); }

HttpRequest HttpClient::Get(const std::string& url, std::optional<std::uint64_t> largest_body) const {
    return Send({.url = url, .largest_body = largest_body});
}

HttpRequest HttpClient::Post(const std::string& url, const HttpForm& form,
                             std::optional<std::uint64_t> largest_body) const {
    return Send({.method = HttpMethod::kPost,
                 .url = url,
                 .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                 .body = std::make_shared<const std::string>(EncodeForm(form)),
                 .largest_body = largest_body});
}

// Only prepares the transfer: its bytes start to move with the first Poll. An IoError from the
// preparation reaches the caller of Get, Post or Send.
HttpRequest HttpClient::Send(HttpCall call) const {
    return HttpRequest(std::make_unique<HttpRequest::Transfer>(std::move(call), timeout_));
}

}  // namespace engine::io
