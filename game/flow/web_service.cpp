/*
 * Downloads the server description, checks it as a whole before it replaces the settings in
 * `self`, and then goes on to the account screen or the sign-in. InitServer keeps its code in
 * `self::load_sever_code`, because load_server receives only the response and must know who asked.
 * Posts take a separate path: send_http raises the mask, then hands the request to a failure
 * handler and a timer, either of which may end it.
 */
#include "game/flow/web_service.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/login_panel.h"
#include "game/flow/server_hooks.h"
#include "game/flow/state.h"
#include "game/net/prompts.h"
#include "game/shell/lua_helper.h"
#include "game/shell/platform_config.h"
#include "game/shell/timer_manager.h"

namespace game {
namespace {

using engine::Log;
using engine::ParseNumber;
using nlohmann::json;

/// Servers write numbers as numbers or as text. Absent gives `fallback`; a list or an object throws.
std::string TextOf(const json& value, const std::string& fallback = {}) {
    if (value.is_null()) return fallback;
    // A number 8080 and the text "8080" both come out as 8080 in text form.
    return value.is_number() ? value.dump() : value.get<std::string>();
}

/// Throws, changing nothing, unless the whole description is sound.
void StoreDescription(const std::string& text) {
    json description = std::move(json::parse(text).at("default"));
    // `description` is not const, so operator[] adds a null for a missing key instead of failing,
    // and TextOf then turns that null into the fallback.
    const int review = ParseNumber<int>(TextOf(description["review"], "0"));
    const int port = ParseNumber<int>(TextOf(description["port"]));
    const int wh = ParseNumber<int>(TextOf(description["wh"], "0"));
    const std::string login_url = TextOf(description["account"]);
    const std::string host = TextOf(description["host"]);
    const std::string whtext = TextOf(description["whtext"]);
    std::vector<std::string> whitelist = self::whitelist;
    // A missing whitelist adds nothing, since a null yields no elements to loop over. New names go
    // after those already held.
    for (const json& name : description["whitelist"]) whitelist.push_back(TextOf(name));

    // All conversions are done by here. Assigning as each value was read could leave a new port
    // beside an old host when a later field throws.
    self::review = review;
    self::port = port;
    self::wh = wh;
    self::login_url = login_url;
    self::host = host;
    self::whtext = whtext;
    self::whitelist = std::move(whitelist);
}

void ShowLoadFailure() {
    ReturnToAccountScreen();
    prompts::ShowDialogKey("PlayerData_002", "PlayerData_003", {kForever, &State::Reset});
}

}  // namespace

void WebService::InitServer(int code) {
    self::load_sever_code = code;
    // The time in the query keeps an HTTP cache from answering with a copy stored under an earlier
    // stamp.
    load_weburl(platform_config_common::m_common_url + "server.json?v=" + TimerManager::dtnow().stamp(),
                {kForever, load_server});
    // load_server lifts the mask under this same condition, so the two tests must change together.
    if (code == kForAccountScreen) prompts::ShowMask(Config::get_t_script_str("PlayerData_001"));
}

void WebService::Init() { LoginPanel::Instance().Init(); }

void WebService::load_server(const engine::io::HttpResponse& download) {
    if (self::load_sever_code == kForAccountScreen) prompts::HideMask();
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
    // With any other code the description is stored and nothing further starts.
    if (self::load_sever_code == kForAccountScreen) return AccountScreenHooks::init_panel();
    if (self::load_sever_code == kForSignIn) Init();
}

void WebService::send_http(const std::string& url, const engine::io::HttpForm& form, HttpCallback back_func,
                           const std::string& text, float time) {
    self::load_http_url = url;
    prompts::ShowMask(text);
    LuaHelper::GetToolManager()->load_http(url, form, std::move(back_func), {kForever, fail_http});
    // A reply does not stop this timer here, so over_time_http has to find out whether the request
    // is still pending.
    LuaHelper::GetTimerManager()->AddTimer("PlayerData", {kForever, over_time_http}, time);
}

void WebService::over_time_http() {
    // A false result means there was no request left to drop, so neither the mask nor the player
    // is disturbed.
    if (!LuaHelper::GetToolManager()->unload_http(self::load_http_url)) return;
    prompts::HideMask();
    prompts::ShowNoticeKey("PlayerData_004");
}

void WebService::fail_http() {
    prompts::HideMask();
    prompts::ShowNoticeKey("PlayerData_005");
}

void WebService::load_weburl(std::string url, HttpCallback callback) {
    LuaHelper::GetToolManager()->load_url(std::move(url), std::move(callback));
}

void WebService::load_share_text(const engine::io::HttpResponse& download) {
    const bool has_texts = download.ok() && self::ReadShareText(download.body);
    // Nothing waits here: if either flag is still unset when the texts arrive, that counts as a
    // failed load.
    if (has_texts && self::load_gonggao_state && self::load_share_state) return Init();
    ShowLoadFailure();
}

}  // namespace game
