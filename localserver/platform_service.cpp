#include "localserver/platform_service.h"

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/io/digest.h"
#include "engine/io/files.h"
#include "localserver/settings.h"

namespace localserver {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kInternalError = 500;
/// The launcher's own code for a reply it may act on; any other is a refusal whose message it shows.
constexpr const char* kStatusOk = "100";
constexpr const char* kStatusRefused = "101";
constexpr int kAndroidPlatform = 1;
constexpr const char* kBuiltPackages = "packages/android/";
constexpr const char* kListSuffix = "_files.data";

fs::path PublishedFolder(const Settings& settings) {
    return fs::path(settings.data_dir) / "assets" / "android";
}

bool IsFileName(const std::string& name) {
    static const std::regex kName("[A-Za-z0-9_][A-Za-z0-9_.-]*");
    return name.size() <= 128 && std::regex_match(name, kName);
}

void AnswerVersion(const Settings& settings, const httplib::Request& request, httplib::Response& response) {
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    Json reply;
    if (!body.is_object() || !body.contains("platform")) {
        reply = {{"status", kStatusRefused}, {"message", "the request names no platform"}};
    } else {
        reply = {{"status", kStatusOk},
                 {"message", Json::array({Json{{"platformid", kAndroidPlatform},
                                               {"versions", settings.platform_version},
                                               {"Downloadaddress", settings.platform_download}}})}};
    }
    response.set_content(reply.dump(), "application/json");
}

}  // namespace

void ServePlatform(httplib::Server& http, const Settings& settings) {
    http.Post(R"(/getplatformversion)",
              [&settings](const httplib::Request& request, httplib::Response& response) {
                  try {
                      AnswerVersion(settings, request, response);
                  } catch (const std::exception& error) {
                      engine::Log::Error("server: the platform version service failed: {}", error.what());
                      response.status = kInternalError;
                  }
              });
}

std::optional<fs::path> LocatePackage(const Settings& settings, const std::string& name) {
    if (!IsFileName(name)) return std::nullopt;
    std::error_code unreadable;
    if (const fs::path published = PublishedFolder(settings) / name;
        fs::is_regular_file(published, unreadable))
        return published;
    if (auto built = engine::Assets::Locate(kBuiltPackages + name, "")) return fs::path(*built);
    return std::nullopt;
}

void PublishPackage(const Settings& settings, const PublishedPackage& package) {
    if (!IsFileName(package.name)) throw std::invalid_argument("no package may be named " + package.name);
    const std::string list_name = package.module + kListSuffix;
    if (!IsFileName(list_name)) throw std::invalid_argument("no module may be named " + package.module);

    Json list = Json::array();
    if (const auto current = LocatePackage(settings, list_name)) {
        list = Json::parse(engine::io::ReadFile(current->string()), nullptr, false);
        if (!list.is_array())
            throw std::runtime_error("the package list " + current->string() + " does not parse");
    }
    Json record{{"crc", engine::io::Crc32(package.bytes)},
                {"version", package.version},
                {"length", static_cast<std::int64_t>(package.bytes.size())},
                {"name", package.name},
                {"module", package.module},
                {"files", package.files},
                {"dependencies", nullptr}};
    auto old = std::find_if(list.begin(), list.end(), [&](const Json& entry) {
        return entry.is_object() && entry.value("name", "") == package.name;
    });
    if (old != list.end()) {
        if (package.files.empty() && old->contains("files")) record["files"] = (*old)["files"];
        if (old->contains("dependencies")) record["dependencies"] = (*old)["dependencies"];
        *old = std::move(record);
    } else {
        list.push_back(std::move(record));
    }
    const fs::path folder = PublishedFolder(settings);
    fs::create_directories(folder);
    engine::io::WriteFile((folder / package.name).string(), package.bytes);
    engine::io::WriteFile((folder / list_name).string(), list.dump());
}

}  // namespace localserver
