#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/io/http_client.h"
#include "host/core/app_config.h"

namespace Tavrin::Web {

/// The requests of the asset ("matter") upload service: a file is announced by name, MD5 and size, its bytes
/// are PUT to the address that the announcement returns, and the upload is confirmed. Each builder returns
/// the request unsent.
class UploadApi {
public:
    static constexpr const char* create = "avatar/resource/v1/matter/create/";
    static constexpr const char* remove = "avatar/resource/v1/matter/delete/";
    static constexpr const char* done = "avatar/resource/v1/matter/done?name=#name";

    /// A POST of the JSON with the service's four headers.
    static engine::io::HttpCall PostJson(const std::string& url, const std::string& uid,
                                         const std::string& pid, const std::string& token,
                                         const std::string& json);
    static engine::io::HttpCall RequestCreate(const UploadConfig& config, const std::string& name,
                                              const std::string& md5, std::uint64_t size);
    static engine::io::HttpCall RequestDelete(const UploadConfig& config, const std::string& md5,
                                              const std::string& name);
    /// The name goes into the query encoded, so that no character of it changes the request.
    static engine::io::HttpCall RequestDone(const UploadConfig& config, const std::string& name);
    /// The PUT that an announcement's answer asks for, with the first value of each header it names; nothing
    /// for an answer that cannot be read or names no address.
    static std::optional<engine::io::HttpCall> RequestUpload(const std::string& reply,
                                                             std::shared_ptr<const std::string> bytes);
};

}  // namespace Tavrin::Web
