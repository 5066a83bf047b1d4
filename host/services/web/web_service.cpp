#include "host/services/web/web_service.h"

#include <nlohmann/json.hpp>

#include "engine/io/http_client.h"
#include "host/core/client_console.h"
#include "host/core/runnable_extension.h"
#include "host/core/runnable_manager.h"
#include "host/services/web/log_mask.h"

namespace Tavrin::Web {
namespace {

constexpr std::chrono::seconds kStallTimeout{60};

}  // namespace

std::shared_ptr<TextTask> WebService::Get(const std::string& url, const std::string& headers) {
    auto request = std::make_shared<WebRequest>(url, WebMethod::GET);
    ApplyHeaders(*request, headers);
    return request->OnStart();
}

std::shared_ptr<TextTask> WebService::Post(const std::string& url, const std::string& body,
                                           const std::string& headers) {
    auto request = std::make_shared<WebRequest>(url, WebMethod::POST);
    ApplyHeaders(*request, headers);
    request->UploadData(body);
    return request->OnStart();
}

std::shared_ptr<WebRequest> WebService::CreateRequest(const std::string& url, WebMethod method) {
    return std::make_shared<WebRequest>(url, method);
}

void WebService::UploadData(const std::string&, const Bytes&) {}

void WebService::ApplyHeaders(WebRequest& request, const std::string& headers) {
    if (headers.empty()) return;
    const nlohmann::json list = nlohmann::json::parse(headers);
    if (list.is_null()) return;
    if (!list.is_array())
        throw std::invalid_argument("a header list is a JSON array of {\"key\", \"value\"}");
    for (const auto& header : list)
        request.SetHeadder(header.at("key").get<std::string>(), header.at("value").get<std::string>());
}

std::shared_ptr<BytesTask> WebService::DownloadAssetBytes(const std::string& url,
                                                          std::optional<std::uint64_t> largest_body) {
    const auto& registry = Execute::RunnableManager::instance().runnables;
    const auto found = registry.find(url);
    const std::shared_ptr<Execute::IRunning> before = found == registry.end() ? nullptr : found->second;
    auto task = SharedTask<BytesTask>(url);
    if (task == before) return task;  // A download of the URL is under way: it is shared.
    Execute::RunnableExtension::Execute(task, [url, largest_body](std::shared_ptr<BytesTask> self) {
        return Download(url, largest_body, self);
    });
    return task;
}

engine::Routine WebService::Download(std::string url, std::optional<std::uint64_t> largest_body,
                                     std::shared_ptr<BytesTask> task) {
    static const engine::io::HttpClient client(kStallTimeout);
    engine::io::HttpRequest request = client.Get(url, largest_body);
    while (!request.Poll()) co_await engine::NextFrame();
    const auto& response = request.response();
    if (!response.ok()) {
        Client::Console::WriteLine("download failurefuly:" + MaskUrl(url, false));
        task->SetResult(std::make_exception_ptr(std::runtime_error(response.error)));
        co_return;
    }
    Client::Console::WriteLine("download completed:" + MaskUrl(url, false));
    task->SetResult(Bytes(response.body.begin(), response.body.end()));
}

}  // namespace Tavrin::Web
