#include "host/services/web/web_request.h"

#include "engine/core/ascii_case.h"
#include "engine/io/http_client.h"
#include "host/core/client_console.h"
#include "host/core/runnable_extension.h"
#include "host/core/runnable_manager.h"
#include "host/services/web/log_mask.h"

namespace Tavrin::Web {
namespace {

const engine::io::HttpClient& Transport() {
    // Each exchange has a deadline of its own, so the stall time-out never comes first.
    static const engine::io::HttpClient client(WebRequest::kExchangeTime);
    return client;
}

}  // namespace

std::string NameOf(WebMethod method) {
    switch (method) {
        case WebMethod::GET:
            return "GET";
        case WebMethod::POST:
            return "POST";
        case WebMethod::PUT:
            return "PUT";
        case WebMethod::DELETE:
            return "DELETE";
    }
    return std::to_string(static_cast<std::int32_t>(method));
}

template <class Task>
std::shared_ptr<Task> SharedTask(const std::string& key) {
    auto& registry = Execute::RunnableManager::instance();
    std::shared_ptr<Task> task;
    try {
        if (registry.TryGetOrCreate(key, task) && task->state() == Execute::RunState::Completed) {
            // The finished task leaves under another name, so that its own departure cannot take its
            // successor along; whoever holds it still reads its result.
            task->set_name(key + " (finished)");
            registry.runnables.erase(key);
            registry.TryGetOrCreate(key, task);
        }
    } catch (const InvalidCastException&) {
        task = std::make_shared<Task>();
        task->set_name(key);
    }
    return task;
}

template std::shared_ptr<TextTask> SharedTask<TextTask>(const std::string& key);
template std::shared_ptr<Execute::Runnable<std::vector<std::uint8_t>>>
SharedTask<Execute::Runnable<std::vector<std::uint8_t>>>(const std::string& key);

WebRequest::WebRequest(std::string url, WebMethod method)
    : url_(std::move(url)), data_(std::make_shared<const std::string>()), method_(method) {}

WebRequest& WebRequest::SetHeadder(const std::string& name, const std::string& value) {
    for (const auto& [key, _] : headers_)
        if (key == name) throw std::invalid_argument("the header is already exist. key:" + name);
    headers_.emplace_back(name, value);
    return *this;
}

WebRequest& WebRequest::SetHeadder(const HeaderMap& headers) {
    for (const auto& [name, value] : headers) SetHeadder(name, value);
    return *this;
}

WebRequest& WebRequest::UploadData(std::shared_ptr<const std::string> bytes) {
    const bool typed = std::any_of(headers_.begin(), headers_.end(), [](const auto& header) {
        return engine::SameIgnoringCase(header.first, "Content-Type");
    });
    if (!typed) headers_.emplace_back("Content-Type", "application/json");
    data_ = bytes ? std::move(bytes) : std::make_shared<const std::string>();
    return *this;
}

std::shared_ptr<TextTask> WebRequest::OnStart() {
    const auto task = SharedTask<TextTask>(url_);
    runnable_ = task;
    Execute::RunnableExtension::Execute(task, [request = shared_from_this()](std::shared_ptr<TextTask> self) {
        return Exchange(request, self);
    });
    return task;
}

engine::Routine WebRequest::Exchange(std::shared_ptr<WebRequest> request, std::shared_ptr<TextTask> task) {
    engine::io::HttpCall call{.url = request->url_,
                              .deadline = kExchangeTime,
                              .expect_continue = false,
                              .largest_body = kLargestAnswer};
    switch (request->method_) {
        case WebMethod::GET:
            call.method = engine::io::HttpMethod::kGet;
            break;
        case WebMethod::DELETE:
            call.method = engine::io::HttpMethod::kDelete;
            break;
        case WebMethod::POST:
            call.method = engine::io::HttpMethod::kPost;
            break;
        case WebMethod::PUT:
            call.method = engine::io::HttpMethod::kPut;
            break;
        default:
            task->SetResult(std::make_exception_ptr(
                std::invalid_argument("unsuport method:" + NameOf(request->method_))));
            co_return;
    }
    call.headers = request->headers_;
    call.body = request->data_;
    const bool put = request->method_ == WebMethod::PUT;
    // Nothing goes out before the first poll, so the request is logged as it leaves: what it dropped first.
    engine::io::HttpRequest exchange = Transport().Send(std::move(call));
    for (const auto& [name, refusal] : exchange.response().refused_headers)
        Client::Console::WriteLine(Objects{name, refusal});
    // A PUT goes to a pre-signed address with file bytes: neither belongs in the log.
    Client::Console::WriteLine(Objects{
        NameOf(request->method_), MaskUrl(request->url_, put),
        put ? "(" + std::to_string(request->data_->size()) + " bytes)" : MaskSecrets(*request->data_)});
    while (!exchange.Poll()) co_await engine::NextFrame();
    const engine::io::HttpResponse& response = exchange.response();
    if (!response.ok()) {
        const std::string message = response.error + "\n" + response.body;
        task->SetResult(std::make_exception_ptr(std::runtime_error(message)));
        Client::Console::WriteError(response.error + "\n" +
                                    (put ? std::string() : MaskSecrets(response.body)));
        co_return;
    }
    Client::Console::WriteLine(put ? "(" + std::to_string(response.body.size()) + " bytes)"
                                   : MaskSecrets(response.body));
    task->SetResult(response.body);
}

}  // namespace Tavrin::Web
