/*
 * Runs the sign-in as a chain of server replies under one timer. Init checks the whitelist,
 * BeginAttempt subscribes and starts the clock, and OnCheckLogin sends the account or token once
 * the link is up. The account reply triggers the request for the player, whose answer fills the
 * store and changes the state. select_text records the stage reached, and Fail shows it when time
 * runs out. Leaving the login state calls Fini, which ends a successful attempt.
 */
#include "game/flow/login_panel.h"

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/io/device.h"
#include "engine/scene/quality.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/connect_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/flow/player_load.h"
#include "game/flow/server_hooks.h"
#include "game/flow/state.h"
#include "game/net/message.h"
#include "game/net/prompts.h"
#include "game/net/proto/login.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/platform.h"
#include "game/shell/platform_config.h"
#include "game/shell/timer_manager.h"
#include "game/shell/tool_manager.h"

namespace game {
namespace {

using namespace protocol::game;
using engine::io::Device;

constexpr const char* kTimerName = "LoginPanel";
constexpr float kTimeLimit = 10;

std::string StoredUserName() { return Device::Current().settings().GetString(LoginPanel::kUserNameKey); }

void KeepAccount(const kez::acc_t& acc, int code) {
    self::game_code = code;
    self::guid = std::to_string(acc.guid());
}

/// Reminds the player at this time tomorrow, for as long as there are sign-in rewards to collect.
void ScheduleReminder() {
    ToolManager& tools = *LuaHelper::GetToolManager();
    // Cancelled before the check below, so that a player who has finished the sign-in rewards
    // keeps no old reminder.
    tools.cancel_notify();
    if (self::player->sign_finish() != 0) return;
    const DateTime now = TimerManager::dtnow();
    tools.create_notify(Config::get_t_script_str("LoginPanel_009"),
                        Config::get_t_script_str("LoginPanel_010"), now.hour, now.minute + 1);
}

// Everything needed from the player is read before ChangeState, because entering an arena replaces
// self::player with a copy and the reference could then dangle. An is_guide of 1 leads to the
// tutorial, any other value to the hall.
void EnterGame() {
    const kez::player_t& player = *self::player;
    const std::string report =
        fmt::format("{}|{}|{}|{}", player.guid(), player.serverid(), player.name(), player.level());
    const bool is_new = player.is_guide() == 1;
    State::ChangeState(is_new ? GameState::ss_newplayerguide : GameState::ss_hall);
    if (!is_new) prompts::ShowNoticeKey("LoginPanel_011");
    platform::_instance().on_game_login(report, is_new);
}

}  // namespace

void ReturnToAccountScreen() {
    prompts::HideMask();
    if (State::cur_state == GameState::ss_login) AccountScreenHooks::show_start_view();
}

void LoginPanel::Init() {
    // Only a wh of 1 closes the server to accounts off the whitelist; with any other value the
    // name is not looked up.
    if (self::wh != 1 || self::is_whitelist(StoredUserName())) return Login();
    ReturnToAccountScreen();
    prompts::ShowDialog(self::whtext, "LoginPanel_001");
}

void LoginPanel::Login() {
    BeginAttempt();
    OnConnect();
}

// Subscribes before any connection is made, so that no answer can arrive unheard.
void LoginPanel::BeginAttempt() {
    RegisterMessage();
    LuaHelper::GetTimerManager()->AddTimer(kTimerName, {kForever, [] { Instance().Fail(); }}, kTimeLimit);
    SetStage("LoginPanel_005");
}

void LoginPanel::OnConnect() {
    GameTcp::is_first_ = true;
    ConnectTcp::Connect();
}

void LoginPanel::RegisterMessage() {
    // Drops the subscriptions of an earlier attempt; otherwise each reply would be handled twice.
    RemoveMessage();
    // The reply type is deduced from the handler's signature, so a handler has to take the message
    // that belongs to its opcode.
    const auto listen = [this]<class Reply>(opclient_t opcode, void (LoginPanel::*handler)(const Reply&)) {
        const auto call = [this, handler](const Reply& reply) { (this->*handler)(reply); };
        replies_.push_back(Message::register_net_handle(opcode, {kForever, call}));
    };
    listen(opclient_t::SMSG_LOGIN, &LoginPanel::SMSG_LOGIN);
    listen(opclient_t::SMSG_LOGIN_PLAYER, &LoginPanel::SMSG_LOGIN_PLAYER);
    listen(opclient_t::SMSG_WBE_LOGIN, &LoginPanel::SMSG_WBE_LOGIN);
}

// With a token, the one in AppFacade takes precedence over the text of the account screen, and the
// one used is stored before it is sent. Without a token, the stored name and password are sent
// along with the platform.
void LoginPanel::OnCheckLogin() {
    engine::io::CredentialStore& credentials = Device::Current().credentials();
    if (AppFacade::IsToke) {
        cmsg_web_login request;
        request.set_token(AppFacade::GameToke.empty() ? AccountScreenHooks::get_token()
                                                      : AppFacade::GameToke);
        credentials.Set(AppFacade::kSavedTokenKey, request.token());
        return GameTcp::Send(opclient_t::CMSG_WEB_LOGIN, request);
    }
    cmsg_login request;
    request.set_username(StoredUserName());
    request.set_password(credentials.Get(kPasswordKey));
    request.set_pt(platform_config_common::m_platform);
    GameTcp::Send(opclient_t::CMSG_LOGIN, request);
}

// The account is kept first, then the player is requested; SMSG_LOGIN_PLAYER continues from there.
void LoginPanel::SMSG_LOGIN(const smsg_login& reply) {
    KeepAccount(reply.acc(), reply.code());
    GameTcp::SendNull(opclient_t::CMSG_LOGIN_PLAYER);
    SetStage("LoginPanel_007");
}

void LoginPanel::SMSG_WBE_LOGIN(const smsg_web_login& reply) {
    engine::Log::Info("Signed in as user {}", reply.acc().userid());
    KeepAccount(reply.acc(), reply.code());
    // Outside token mode an empty request is enough. In token mode the account from the reply is
    // kept and sent back with the request.
    if (!AppFacade::IsToke) {
        GameTcp::SendNull(opclient_t::CMSG_LOGIN_PLAYER);
        return SetStage("LoginPanel_007");
    }
    self::userid = reply.acc().userid();
    self::token = reply.acc().token();
    cmsg_login_player request;
    *request.mutable_acc() = reply.acc();
    GameTcp::Send(opclient_t::CMSG_LOGIN_PLAYER, request);
}

// StoreProfile has to come before the lines that use self::player, and it throws when the reply
// holds no profile. Fini is not called here: EnterGame leaves the login state, and
// State::LeaveState then stops the timer and the subscriptions.
void LoginPanel::SMSG_LOGIN_PLAYER(const smsg_login_player& reply) {
    ServerHooks::reset_achievements();
    SetStage("LoginPanel_008");
    StoreProfile(reply);
    self::old_level = self::player->level();
    self::calc_out_attr();
    self::load_set();
    engine::Quality::SetLevel(self::quality);
    StoreRecords(reply);
    ServerHooks::refresh_roll_reward();

    prompts::HideMask();
    GUIRoot::ShowGUI("AchieveAnimation", {});
    ScheduleReminder();
    EnterGame();
}

void LoginPanel::Fini() {
    select_text.clear();
    LuaHelper::GetTimerManager()->RemoveTimer(kTimerName);
    RemoveMessage();
}

void LoginPanel::Stop() {
    Fini();
    ReturnToAccountScreen();
}

// Closes both links itself, unlike Stop. It drops only the subscriptions instead of calling Fini,
// which would clear select_text before the dialog could show it.
void LoginPanel::Fail() {
    ReturnToAccountScreen();
    ConnectTcp::Disconnect();
    GameTcp::Disconnect();
    RemoveMessage();
    if (select_text == Config::get_t_script_str("LoginPanel_003")) {
        prompts::ShowDialog(select_text, "LoginPanel_004", {kForever, &State::Reset});
    } else {
        prompts::ShowDialog(select_text, "LoginPanel_001");
    }
}

void LoginPanel::SetStage(const std::string& key) { select_text = Config::get_t_script_str(key); }

}  // namespace game
