#include "host/services/web/client_web.h"

#include "host/core/runnable_extension.h"

namespace Tavrin::Client::Web {

std::shared_ptr<WebRequest> UploadData(const std::string& url, const Tavrin::Web::Bytes& bytes) {
    auto request = CreateRequest(url, WebMethod::PUT);
    request->UploadData(std::string(bytes.begin(), bytes.end()));
    return request;
}

void POST(const std::string& url, const nlohmann::json& data, Continuation continuation) {
    POST(url, data, {}, std::move(continuation));
}

void POST(const std::string& url, const nlohmann::json& data,
          const std::map<std::string, std::string>& headers, Continuation continuation) {
    auto request = CreateRequest(url, WebMethod::POST);
    request->UploadData(data.dump());
    for (const auto& [name, value] : headers) request->SetHeadder(name, value);
    Execute::RunnableExtension::Execute(
        request->OnStart(), [continuation = std::move(continuation)](std::shared_ptr<TextTask> task) {
            if (continuation) continuation(std::move(task));
        });
}

}  // namespace Tavrin::Client::Web
