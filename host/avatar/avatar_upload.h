#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/io/http_client.h"
#include "host/avatar/avatar_records.h"
#include "host/core/action.h"

/// The editor's client of the asset ("matter") upload service, and the records of the avatar service's
/// replies.
namespace Tavrin::Avatar {

/// Header names with their values, in the order the service gave them.
using HeaderLists = std::vector<std::pair<std::string, std::vector<std::string>>>;

/// Announces a file.
struct RequestCreateFileData {
    RequestCreateFileData() = default;
    RequestCreateFileData(std::string name, std::string md5, std::string type, std::string audit_status,
                          std::int32_t size)
        : sid("1"),
          name(std::move(name)),
          md5(std::move(md5)),
          size(size),
          type(std::move(type)),
          audit_status(std::move(audit_status)) {}

    Text sid;
    Text name;
    /// Lower-case hexadecimal MD5 of the bytes.
    Text md5;
    std::int32_t size = 0;
    /// The media type.
    Text type;
    Text audit_status;
};

struct Matter {
    Text id, sid, md5, name, type;
    std::int32_t size = 0;
    Text audit_status, object, url;
};

struct Data {
    std::int32_t code = 0;
    Text msg;
    Matter matter;
    /// Storage credentials: never logged.
    HeaderLists headers;
    /// The pre-signed address for the bytes; absent when the service already holds them.
    Text up_link;
};

/// The stored file: the same members as Matter.
struct UploadData : Matter {};

/// The confirmation's reply, and what an upload reports.
struct UploadAssetResponse {
    std::int32_t code = 0;
    Text msg;
    UploadData data;
};

struct ResponseCreateFile {
    std::int32_t code = 0;
    Text msg;
    Data data;

    /// The reply of a file the service already holds, read as a finished upload.
    UploadAssetResponse Generic() const;
};

struct CreateElementData {
    std::int32_t id = 0;
};
struct CreateElementResponse {
    std::int32_t code = 0;
    Text msg;
    Data data;
};

/// A published part as the avatar service lists it.
struct ServerElementData {
    Text id;
    std::int32_t element = 0;
    std::int32_t organization_id = 0;
    Text name, icon, icon_hash;
    std::int32_t publish_status = 0;
    std::int32_t price = 0;
    Text model, texture, model_name;
};

struct ElementDataList {
    std::vector<ServerElementData> list;
    std::int32_t max_count = 0;
};

struct ResponsePublishingElementDatas {
    std::int32_t code = 0;
    Text msg;
    ElementDataList data;
};

void to_json(engine::Json& json, const RequestCreateFileData& request);
void from_json(const engine::Json& json, RequestCreateFileData& request);
void to_json(engine::Json& json, const Matter& matter);
void from_json(const engine::Json& json, Matter& matter);
void from_json(const engine::Json& json, Data& data);
void to_json(engine::Json& json, const UploadAssetResponse& response);
void from_json(const engine::Json& json, UploadAssetResponse& response);
void from_json(const engine::Json& json, ResponseCreateFile& response);
void from_json(const engine::Json& json, ServerElementData& data);
void from_json(const engine::Json& json, ResponsePublishingElementDatas& response);

namespace AvatarExtension {

/// Exactly one of the two is present.
using UploadCallback = Action<void(std::shared_ptr<UploadAssetResponse>, std::exception_ptr)>;

/// Announces the file, PUTs its bytes to the address the service returns and confirms it, then reports the
/// stored file or the failure, once. Nothing is sent until the routine runs.
engine::Routine UploadAsset(RequestCreateFileData request, std::shared_ptr<const std::string> bytes,
                            UploadCallback callback);

/// Uploads a PNG picture under the name, as every upload of the editor announces one, and leaves the stored
/// file in `response`, or none with the failure logged.
engine::Routine UploadPicture(std::string name, std::shared_ptr<const std::string> bytes,
                              std::shared_ptr<UploadAssetResponse>* response);

/// Sets each header of the lists, in order; a later value of a name replaces an earlier one.
void SetRequestHeaders(engine::io::HttpCall* request, const HeaderLists* headers);

}  // namespace AvatarExtension

}  // namespace Tavrin::Avatar
