#include "host/services/web/upload_api.h"

#include <nlohmann/json.hpp>

#include "host/core/client_console.h"

namespace Tavrin::Web {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kContentType = "application/json;charset=utf-8";
constexpr const char* kFileType = "application/octet-stream";

}  // namespace

engine::io::HttpCall UploadApi::PostJson(const std::string& url, const std::string& uid,
                                         const std::string& pid, const std::string& token,
                                         const std::string& json) {
    return {
        .method = engine::io::HttpMethod::kPost,
        .url = url,
        .headers = {{"Content-Type", kContentType}, {"Authorization", token}, {"userid", uid}, {"pid", pid}},
        .body = std::make_shared<const std::string>(json)};
}

engine::io::HttpCall UploadApi::RequestCreate(const UploadConfig& config, const std::string& name,
                                              const std::string& md5, std::uint64_t size) {
    const Json body = {{"name", name}, {"md5", md5}, {"size", size}, {"type", kFileType}};
    return PostJson(config.url + create, config.name, config.pid, config.token, body.dump());
}

engine::io::HttpCall UploadApi::RequestDelete(const UploadConfig& config, const std::string& md5,
                                              const std::string& name) {
    const Json body = {{"sid", config.sid}, {"pid", config.pid}, {"name", name}, {"md5", md5}};
    return PostJson(config.url + remove, config.name, config.pid, config.token, body.dump());
}

engine::io::HttpCall UploadApi::RequestDone(const UploadConfig& config, const std::string& name) {
    std::string path = done;
    path.replace(path.find("#name"), 5, engine::io::EscapeUrlPart(name));
    return PostJson(config.url + path, config.name, config.pid, config.token, "");
}

std::optional<engine::io::HttpCall> UploadApi::RequestUpload(const std::string& reply,
                                                             std::shared_ptr<const std::string> bytes) {
    try {
        const Json answer = Json::parse(reply);
        if (!answer.is_object() || !answer.contains("data")) return std::nullopt;
        const Json& data = answer.at("data");
        engine::io::HttpCall put{.method = engine::io::HttpMethod::kPut,
                                 .url = data.at("up_link").get<std::string>(),
                                 .body = std::move(bytes)};
        if (put.url.empty()) throw std::invalid_argument("the service gave no address for the bytes");
        for (const auto& [name, values] : data.at("headers").items()) {
            if (!values.is_array())
                throw std::invalid_argument("the value of header " + name + " is not a list");
            if (!values.empty()) put.headers.emplace_back(name, values.front().get<std::string>());
        }
        return put;
    } catch (const nlohmann::json::parse_error&) {
        // A parse error quotes the text it stopped at, which could be part of an address.
        Client::Console::WriteError(std::string("the upload service's answer is not JSON"));
        return std::nullopt;
    } catch (const std::exception& error) {
        // The answer holds a pre-signed address: only the failure is logged, never the answer.
        Client::Console::WriteError(std::string("cannot read the upload service's answer: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace Tavrin::Web
