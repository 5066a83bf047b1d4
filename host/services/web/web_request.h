#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/json_extension.h"
#include "host/core/runnable.h"

namespace Tavrin::Web {

enum class WebMethod : std::int32_t { GET = 0, POST = 1, PUT = 2, DELETE = 3 };

/// The name of a method, or its number when it has none.
std::string NameOf(WebMethod method);

/// One header, as header lists carry them in JSON.
struct Header {
    std::string key;
    std::string value;
};

/// Headers in the order they were set; a name occurs once.
using HeaderMap = std::vector<std::pair<std::string, std::string>>;

/// The task of a text exchange: its result is the answer's body.
using TextTask = Execute::Runnable<std::string>;

/// One HTTP exchange, built and then started. Requests started under one URL while its task runs share that
/// task, their exchanges running one after another; the task's result is the last answer.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    /// The longest answer an exchange takes: its text is held whole, and the launcher's answers are a few
    /// kilobytes of JSON.
    static constexpr std::uint64_t kLargestAnswer = std::uint64_t{16} << 20;
    /// The whole exchange ends within this, however its server keeps it going: the launcher's exchanges are
    /// small, and one that has not ended by then has failed.
    static constexpr std::chrono::seconds kExchangeTime{30};

    WebRequest(std::string url, WebMethod method);

    /// Throws when the name is set already; the request keeps what it had.
    WebRequest& SetHeadder(const std::string& name, const std::string& value);
    /// One by one; the first name set already ends the call, the ones before it stay.
    WebRequest& SetHeadder(const HeaderMap& headers);
    /// The body, raw; it says JSON unless a Content-Type was set.
    WebRequest& UploadData(std::shared_ptr<const std::string> bytes);
    WebRequest& UploadData(std::string bytes) {
        return UploadData(std::make_shared<const std::string>(std::move(bytes)));
    }
    /// The object's compact JSON as the body, members in their declared order.
    template <class T>
    requires(!std::convertible_to<const T&, std::string> &&
             !std::convertible_to<const T&, std::shared_ptr<const std::string>>)
        WebRequest& UploadData(const T& object) {
        return UploadData(StringExtension::ToJson(object));
    }

    /// Appends this exchange to the URL's task and hands it out.
    std::shared_ptr<TextTask> OnStart();

    const std::string& url() const { return url_; }
    WebMethod method() const { return method_; }
    const HeaderMap& headers() const { return headers_; }
    const std::string& data() const { return *data_; }
    /// The task of the last start, while it lives.
    std::shared_ptr<TextTask> runnable() const { return runnable_.lock(); }

private:
    static engine::Routine Exchange(std::shared_ptr<WebRequest> request, std::shared_ptr<TextTask> task);

    std::string url_;
    std::shared_ptr<const std::string> data_;
    WebMethod method_;
    // Weak, as the task's step holds this request until it has run.
    std::weak_ptr<TextTask> runnable_;
    HeaderMap headers_;
};

/// The registered task of the key, or a new one. A task that has finished but not yet left is replaced; a key
/// held by a task of another kind gets a task of its own, registered nowhere.
template <class Task>
std::shared_ptr<Task> SharedTask(const std::string& key);

}  // namespace Tavrin::Web
