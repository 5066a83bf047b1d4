#include "host/services/web/object_store.h"

#include <fmt/chrono.h>
#include <chrono>

#include "engine/core/split.h"
#include "engine/io/digest.h"
#include "host/services/web/upload_api.h"

namespace Tavrin::Web {
namespace {

/// Within this the store must have answered the whole PUT.
constexpr std::chrono::seconds kPutDeadline{600};
/// Within this the store must have taken the connection.
constexpr std::chrono::milliseconds kConnectTimeout{10000};

/// The object's path, each segment encoded, so that the key's "/" still separate its folders.
std::string EncodePath(std::string_view key) {
    std::string path;
    std::string_view separator;
    for (const std::string_view part : engine::Split(key, '/')) {
        path.append(separator).append(engine::io::EscapeUrlPart(part));
        separator = "/";
    }
    return path;
}

}  // namespace

ObjectStore::ObjectStore(std::string endpoint, std::string key_id, std::string secret)
    : endpoint_(std::move(endpoint)), key_id_(std::move(key_id)), secret_(std::move(secret)) {
    while (endpoint_.ends_with('/')) endpoint_.pop_back();
}

engine::io::HttpCall ObjectStore::PutObject(const std::string& bucket, const std::string& key,
                                            std::shared_ptr<const std::string> bytes) const {
    const std::string resource = "/" + bucket + "/" + key;
    const std::string md5 = engine::io::Md5Hex(*bytes);
    const std::string date =
        fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT",
                    fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
    const std::string signature = engine::io::SignObjectRequest(secret_, "PUT", md5, date, resource);
    return {.method = engine::io::HttpMethod::kPut,
            .url = endpoint_ + "/" + EncodePath(bucket) + "/" + EncodePath(key),
            .headers = {{"Date", date},
                        {"Content-MD5", md5},
                        {"Content-Type", "application/octet-stream"},
                        {"Authorization", "Signature " + key_id_ + ":" + signature}},
            .body = std::move(bytes),
            .deadline = kPutDeadline,
            .connect_timeout = kConnectTimeout};
}

}  // namespace Tavrin::Web
