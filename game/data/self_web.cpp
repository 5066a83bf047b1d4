// The player store's business over HTTP: the server description and the posts to the account service.
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "game/data/self.h"
#include "game/data/store_hooks.h"
#include "game/data/tables/config.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/platform_config.h"
#include "game/shell/timer_manager.h"
#include "game/shell/tool_manager.h"

namespace game {
namespace {

using engine::Log;
using engine::ParseNumber;
using nlohmann::json;

constexpr char kMask[] = "MaskPanel";

void ShowNoticeKey(const std::string& key) {
    GUIRoot::ShowGUI("MessagePanel", {Config::get_t_script_str(key)});
}

/// Servers write numbers as numbers or as text. Absent gives `fallback`; a list or an object throws.
std::string TextOf(const json& value, const std::string& fallback = {}) {
    // Absent members arrive here as null, because operator[] on a non-const object adds a null for
    // an unknown key. The number 8080 and the text "8080" both come out as the same text.
    if (value.is_null()) return fallback;
    return value.is_number() ? value.dump() : value.get<std::string>();
}

/// Throws, changing nothing, unless the whole description is sound.
void StoreDescription(const std::string& text) {
    // A missing "default" makes at throw, while the lookups below tolerate missing members: review
    // and wh then count as 0, but port has no such fallback.
    json description = std::move(json::parse(text).at("default"));
    const int review = ParseNumber<int>(TextOf(description["review"], "0"));
    const int port = ParseNumber<int>(TextOf(description["port"]));
    const int wh = ParseNumber<int>(TextOf(description["wh"], "0"));
    const std::string login_url = TextOf(description["account"]);
    const std::string host = TextOf(description["host"]);
    const std::string whtext = TextOf(description["whtext"]);
    // Starts from the names already held, so the server's names are added to them. An absent
    // whitelist is null, and the loop then runs zero times.
    std::vector<std::string> whitelist = self::whitelist;
    for (const json& name : description["whitelist"]) whitelist.push_back(TextOf(name));

    // Parsing and conversion are finished by now. Assigning any earlier would leave a half-changed
    // store when a later member throws.
    self::review = review;
    self::port = port;
    self::wh = wh;
    self::login_url = login_url;
    self::host = host;
    self::whtext = whtext;
    self::whitelist = std::move(whitelist);
}

/// The dialog whose button signs out locally.
void ShowLoadFailure() {
    WebHooks::return_to_account_screen();
    GUIRoot::ShowGUI("SelectPanel",
                     {Config::get_t_script_str("PlayerData_002"), Config::get_t_script_str("PlayerData_003"),
                      Action(kForever, [] { WebHooks::sign_out(); })});
}

}  // namespace

void self::InitServer(int code) {
    // load_server is handed only the download, so the reason for the load is kept here for it to
    // read.
    load_sever_code = code;
    // The time stamp changes the address, so a cache keyed by address does not answer with a
    // description fetched under an earlier stamp.
    load_weburl(platform_config_common::m_common_url + "server.json?v=" + TimerManager::dtnow().stamp(),
                {kForever, load_server});
    if (code == kForAccountScreen) GUIRoot::ShowGUI(kMask, {Config::get_t_script_str("PlayerData_001")});
}

void self::Init() { WebHooks::sign_in(); }

void self::load_server(const engine::io::HttpResponse& download) {
    // The mask went up for this code alone, and it has to come down before either failure path
    // returns.
    if (load_sever_code == kForAccountScreen) GUIRoot::HideGUI(kMask, true);
    if (!download.ok()) {
        Log::Warning("The server description could not be fetched from {}: {}",
                     platform_config_common::m_common_url, download.error);
        return ShowLoadFailure();
    }
    Log::Info(" www {}", download.body);
    try {
        StoreDescription(download.body);
    } catch (const std::exception& error) {
        Log::Warning("The server description is unusable: {}", error.what());
        return ShowLoadFailure();
    }
    // With neither code the description is stored and nothing else follows.
    if (load_sever_code == kForAccountScreen) return WebHooks::init_panel();
    if (load_sever_code == kForSignIn) Init();
}

// Sends the form under a mask, with two ways out on failure: fail_http from the loader and
// over_time_http from the timer. Both lower the mask themselves.
void self::send_http(const std::string& url, const engine::io::HttpForm& form, HttpCallback back_func,
                     const std::string& text, float time) {
    // over_time_http takes no arguments, so it finds the request to drop through this address,
    // which names the latest request only.
    load_http_url = url;
    GUIRoot::ShowGUI(kMask, {text});
    LuaHelper::GetToolManager()->load_http(url, form, std::move(back_func), {kForever, fail_http});
    LuaHelper::GetTimerManager()->AddTimer("PlayerData", {kForever, over_time_http}, time);
}

void self::over_time_http() {
    // On false the function stops here, so no timeout notice appears for a request that
    // unload_http did not drop.
    if (!LuaHelper::GetToolManager()->unload_http(load_http_url)) return;
    GUIRoot::HideGUI(kMask, true);
    ShowNoticeKey("PlayerData_004");
}

void self::fail_http() {
    GUIRoot::HideGUI(kMask, true);
    ShowNoticeKey("PlayerData_005");
}

void self::load_weburl(std::string url, HttpCallback callback) {
    LuaHelper::GetToolManager()->load_url(std::move(url), std::move(callback));
}

void self::load_share_text(const engine::io::HttpResponse& download) {
    Log::Info("wwwshare:{}", download.body);
    const bool has_texts = download.ok() && ReadShareText(download.body);
    // Sign-in goes on only when the texts were read and both load flags are set; if any of the
    // three is missing, the failure dialog is shown.
    if (has_texts && load_gonggao_state && load_share_state) return Init();
    ShowLoadFailure();
}

}  // namespace game
