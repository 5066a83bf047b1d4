/*
 * Answers two GET routes: one returns an asset by file name, the other lists one group's parts as
 * JSON. The list is built anew from the parts asset on each request, and its links lead back to
 * the file route and to the package folder. No state is kept between requests.
 */
#include "localserver/avatar_service.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/assets.h"
#include "engine/core/json_includes.h"
#include "engine/core/log.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

// Serves as both URL path and asset folder, so a change here moves the route, the links and the
// lookup together.
constexpr std::string_view kFiles = "avatar/files/android/";
/// The models are packages, published where the launcher's are.
constexpr std::string_view kPackages = "assets/android/";
constexpr int kAccepted = 200;
constexpr int kNotFound = 404;

void Answer(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

/// The file's bytes by its name, which holds no folder.
void ServeFile(const std::string& name, httplib::Response& response) {
    // The extension keeps its dot: "hat_icon.png" is read as asset "hat_icon" with ".png".
    const auto dot = name.rfind('.');
    const auto bytes =
        dot == std::string::npos
            ? std::nullopt
            : engine::Assets::Read(std::string(kFiles) + name.substr(0, dot), name.substr(dot));
    if (!bytes) return Answer(response, kNotFound, {{"code", kNotFound}, {"msg", "no such file"}});
    response.set_content(*bytes, name.ends_with(".png") ? "image/png" : "application/octet-stream");
}

/// The parts made for the group, each as the service lists a published part.
Json PublishedParts(const std::string& group, const std::string& base_url) {
    const auto text = engine::Assets::Read("avatar/parts", ".json");
    // With exceptions off, malformed text parses to a discarded value, which is no array, so the
    // loop below sees an empty list.
    const Json parts = text ? Json::parse(*text, nullptr, false) : Json::array();
    Json list = Json::array();
    int id = 0;
    for (const Json& part : parts.is_array() ? parts : Json::array()) {
        // Counted before the filter, so an id is the part's place in the whole asset whichever
        // group is asked for: if only the third part matches, its id is "3".
        ++id;
        if (part.value("model_name", "") != group) continue;
        // base_url() has to end in a slash, as the folder constants start without one.
        const std::string file = base_url + std::string(kFiles) + part.value("file", "");
        const std::string package = base_url + std::string(kPackages) + part.value("file", "") + ".bundle";
        list.push_back({{"id", std::to_string(id)},
                        {"element", engine::JsonInteger<int>(part.value("element", Json(0)))},
                        {"organization_id", 1},
                        {"name", part.value("name", "")},
                        {"icon", file + "_icon.png"},
                        {"icon_hash", ""},
                        {"publish_status", 1},
                        {"price", 0},
                        {"model", package},
                        {"texture", file + ".png"},
                        {"model_name", group}});
    }
    return list;
}

}  // namespace

void ServeAvatars(httplib::Server& http, std::function<std::string()> base_url) {
    // The pattern admits one dot and no slash, so a request cannot name a subfolder.
    http.Get("/" + std::string(kFiles) + R"(([A-Za-z0-9_-]+\.[a-z]+))",
             [](const httplib::Request& request, httplib::Response& response) {
                 ServeFile(request.matches[1], response);
             });
    http.Get("/avatar/api/v1/items/base", [base_url](const httplib::Request& request,
                                                     httplib::Response& response) {
        // A part that is not an object, or a field of the wrong type, makes value() throw; the
        // client then gets a 500 in JSON.
        try {
            const Json list = PublishedParts(request.get_param_value("model_name"), base_url());
            const auto count = static_cast<int>(list.size());
            Answer(response, kAccepted,
                   {{"code", kAccepted}, {"msg", ""}, {"data", {{"list", list}, {"max_count", count}}}});
        } catch (const std::exception& error) {
            engine::Log::Error("server: the published parts cannot be listed: {}", error.what());
            Answer(response, 500, {{"code", 500}, {"msg", "the server failed"}});
        }
    });
}

}  // namespace localserver
