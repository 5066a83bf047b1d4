#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "host/core/action.h"
#include "host/services/web/web_service.h"

/// The launcher's web requests.
namespace Tavrin::Client::Web {

using Tavrin::Web::BytesTask;
using Tavrin::Web::TextTask;
using Tavrin::Web::WebMethod;
using Tavrin::Web::WebRequest;
/// Receives the request's task once its answer is in.
using Continuation = Action<void(std::shared_ptr<TextTask>)>;

inline std::shared_ptr<WebRequest> CreateRequest(const std::string& url, WebMethod method) {
    return Tavrin::Web::WebService::CreateRequest(url, method);
}
/// A PUT of the bytes, not started.
std::shared_ptr<WebRequest> UploadData(const std::string& url, const Tavrin::Web::Bytes& bytes);
inline std::shared_ptr<BytesTask> DownloadData(const std::string& url,
                                               std::optional<std::uint64_t> largest_body = {}) {
    return Tavrin::Web::WebService::DownloadAssetBytes(url, largest_body);
}
inline std::shared_ptr<TextTask> Post(const std::string& url, const std::string& body,
                                      const std::string& headers) {
    return Tavrin::Web::WebService::Post(url, body, headers);
}
inline std::shared_ptr<TextTask> Get(const std::string& url, const std::string& headers) {
    return Tavrin::Web::WebService::Get(url, headers);
}
/// The data as a JSON body, started at once; the headers are set one by one after the body.
void POST(const std::string& url, const nlohmann::json& data, Continuation continuation);
void POST(const std::string& url, const nlohmann::json& data,
          const std::map<std::string, std::string>& headers, Continuation continuation);

}  // namespace Tavrin::Client::Web
