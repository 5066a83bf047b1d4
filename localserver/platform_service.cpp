/*
 * Answers the launcher's version query over HTTP and keeps a folder of packages, each described by
 * a record in its module's JSON list. A lookup prefers the published folder and falls back to what
 * the build made, so a module's first publication edits a copy of the built list. Publishing
 * stages the bytes, writes the list, then renames the bytes into place. FinishPublishing completes
 * or undoes an interrupted run by comparing staged bytes with the lists, so it has to run before
 * packages are served.
 */
#include "localserver/platform_service.h"

#include <httplib.h>

#include <fstream>
#include <map>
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
/// Where a package waits, in the published folder, until its list names it. No package can be asked for by
/// that name.
constexpr const char* kStaging = ".publishing";

fs::path PublishedFolder(const Settings& settings) {
    return fs::path(settings.data_dir) / "assets" / "android";
}

bool IsFileName(const std::string& name) {
    // The whole name must match, so a slash anywhere or a leading dot fails: "base-1.zip" passes,
    // while "a/b", ".." and the staging folder's name do not. Names are joined to folder paths
    // only after this check.
    static const std::regex kName("[A-Za-z0-9_][A-Za-z0-9_.-]*");
    return name.size() <= 128 && std::regex_match(name, kName);
}

void AnswerVersion(const Settings& settings, const httplib::Request& request, httplib::Response& response) {
    // With exceptions off, a malformed body parses to a discarded value, which is no object, so it
    // gets the refusal below instead of an error.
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

/// Whether the list's record is of these bytes, as the launcher checks what it downloads.
bool Describes(const Json& record, const std::string& bytes) {
    // A missing or non-integer field gives nullopt, which equals no number, so an incomplete
    // record describes no bytes.
    const auto number = [&](const char* key) {
        return record.contains(key) && record[key].is_number_integer()
                   ? std::optional(record[key].get<std::int64_t>())
                   : std::nullopt;
    };
    return number("crc") == std::int64_t{engine::io::Crc32(bytes)} &&
           number("length") == static_cast<std::int64_t>(bytes.size());
}

}  // namespace

void ServePlatform(httplib::Server& http, const Settings& settings) {
    // The handler keeps a reference to the settings, so they must outlive the HTTP server's use of
    // it.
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
    // With an error code, a file that is missing or can't be examined counts as unpublished and
    // the built one is tried, where the other overload could throw.
    std::error_code unreadable;
    if (const fs::path published = PublishedFolder(settings) / name;
        fs::is_regular_file(published, unreadable))
        return published;
    if (auto built = engine::Assets::Locate(kBuiltPackages + name, "")) return fs::path(*built);
    return std::nullopt;
}

void PublishPackage(const Settings& settings, const PublishedPackage& package) {
    // Both names are checked before anything is read or written, so a refused publication leaves
    // no trace.
    if (!IsFileName(package.name)) throw std::invalid_argument("no package may be named " + package.name);
    const std::string list_name = package.module + kListSuffix;
    if (!IsFileName(list_name)) throw std::invalid_argument("no module may be named " + package.module);

    Json list = Json::array();
    if (const auto current = LocatePackage(settings, list_name)) {
        list = Json::parse(engine::io::ReadFile(current->string()), nullptr, false);
        // Starting afresh from an unreadable list would drop the records of the module's other
        // packages, so the publication stops here.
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
        // An empty file list means "as before". Dependencies have no field in PublishedPackage, so
        // they are carried over from the old record, and stay null for a package that is new to
        // the list.
        if (package.files.empty() && old->contains("files")) record["files"] = (*old)["files"];
        if (old->contains("dependencies")) record["dependencies"] = (*old)["dependencies"];
        *old = std::move(record);
    } else {
        list.push_back(std::move(record));
    }
    // The bytes go in place only once the list names them, so that a crash at any point leaves either the
    // old package and list, or a new list whose package the next start puts in place (FinishPublishing).
    const fs::path folder = PublishedFolder(settings);
    const fs::path staged = folder / kStaging / package.name;
    engine::io::WriteFile(staged.string(), package.bytes);
    try {
        // The staged bytes are synced before the list is written, because a list that names them
        // is of use after a crash only if they can still be found.
        engine::io::SyncToDisk(staged.parent_path().string());
        engine::io::WriteFile((folder / list_name).string(), list.dump());
    } catch (...) {
        // The error code keeps a failed removal from throwing in place of the exception that is
        // being passed on.
        std::error_code ignored;
        fs::remove(staged, ignored);
        throw;
    }
    // This stands outside the try block on purpose: the list already names the new bytes, so if
    // the rename fails the staged file must remain for FinishPublishing. Staging lies inside the
    // published folder, which lets a plain rename replace the old package.
    fs::rename(staged, folder / package.name);
}

void FinishPublishing(const Settings& settings) {
    const fs::path folder = PublishedFolder(settings);
    std::error_code error;
    if (!fs::is_directory(folder / kStaging, error)) return;
    // Records of every list that parses, by package name, since a staged file does not tell its
    // module.
    std::map<std::string, Json> named;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(kListSuffix) || !entry.is_regular_file()) continue;
        const Json list = Json::parse(engine::io::ReadFile(entry.path().string()), nullptr, false);
        if (!list.is_array()) continue;
        for (const Json& record : list) {
            if (record.is_object() && record.contains("name") && record["name"].is_string())
                named[record["name"]] = record;
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / kStaging)) {
        const std::string name = entry.path().filename().string();
        const auto record = named.find(name);
        // A name alone proves nothing, as the list may still hold the old record. After a crash
        // before the list was written, its CRC and length are those of the old package, so the
        // staged bytes are dropped; after a crash behind that step they match and go in place.
        const bool listed = record != named.end() && entry.is_regular_file() &&
                            Describes(record->second, engine::io::ReadFile(entry.path().string()));
        if (listed) {
            engine::Log::Info("server: the package {} that its list names is put in place", name);
            fs::rename(entry.path(), folder / name);
        } else {
            engine::Log::Info("server: the package {} that its list does not name is dropped", name);
            fs::remove_all(entry.path());
        }
    }
}

}  // namespace localserver
