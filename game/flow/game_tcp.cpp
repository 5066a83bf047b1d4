/*
 * Keeps the game server link and decides what its loss means. Connect serves a sign-in and
 * ReConnect a return to the stored address; both go through Open. OnConnect then either continues
 * the sign-in or logs the known player in again, depending on is_first_. Requests that name
 * replies pass through Await, which masks the screen before the message is sent. OnDisconnect acts
 * by the current game state, unless the game closed the link itself.
 */
#include "game/flow/game_tcp.h"

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/connect_tcp.h"
#include "game/flow/login_panel.h"
#include "game/flow/state.h"
#include "game/net/message.h"
#include "game/net/network_manager.h"
#include "game/net/prompts.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/login.pb.h"
#include "game/shell/lua_helper.h"

namespace game {

const bool GameTcp::kReset =
    engine::LaunchResets::Keep("GameTcp", is_first_, self_dis_, reconnect_, links_, ip_, port_);

void GameTcp::Connect(const std::string& ip, int port) {
    ip_ = ip;
    port_ = port;
    reconnect_ = false;
    // An address that does not resolve must say so as a refused connection does.
    if (!Open()) NetworkManager::ReportFailure(kGameLink);
}

void GameTcp::ReConnect() {
    reconnect_ = true;
    // The failure of a sign-in's own connect has stopped that sign-in, and nobody would hear the server's
    // answers.
    if (is_first_) LoginPanel::Instance().BeginAttempt();
    // A lost network takes name resolution with it. Nothing else would then lift the mask.
    if (!Open()) NetworkManager::ReportFailure(kGameLink);
    prompts::ShowMask(Config::get_t_script_str("GameTcp_001"));
}

bool GameTcp::Open() {
    // Ends the silence left by an earlier Disconnect, so a loss of the new link is handled again.
    self_dis_ = false;
    // Counted before the outcome is known, so a failed attempt raises the number too.
    ++links_;
    return LuaHelper::GetNetManager()->Connect(kGameLink, ip_, port_, Unresolved::kFails);
}

void GameTcp::Disconnect() {
    // Set before the link closes, because OnDisconnect reads it to tell a wanted end from a loss.
    self_dis_ = true;
    LuaHelper::GetNetManager()->Disconnect(kGameLink);
}

bool GameTcp::Isconnect() {
    const Ref<NetworkManager> network = LuaHelper::GetNetManager();
    return network && network->Isconnect(kGameLink);
}

void GameTcp::Send(opclient_t opcode, const google::protobuf::Message& message, Replies replies,
                   const std::string& text, int seconds) {
    // The wait starts before the message leaves, so the answer cannot come before anyone waits for
    // it.
    Await(std::move(replies), text, seconds);
    LuaHelper::GetNetManager()->SendMessage(kGameLink, opcode, message);
}

void GameTcp::Send(opclient_t opcode, Replies replies, const std::string& text, int seconds) {
    Await(std::move(replies), text, seconds);
    SendNull(opcode);
}

void GameTcp::SendNull(opclient_t opcode) { LuaHelper::GetNetManager()->SendMessageNull(kGameLink, opcode); }

void GameTcp::SendAnswers(opclient_t opcode, const Replies& answers) {
    std::vector<int> body;
    // The opcodes go out as plain integers, in the order given.
    for (const opclient_t answer : answers) body.push_back(static_cast<int>(answer));
    LuaHelper::GetNetManager()->SendMessage(kGameLink, opcode, EncodeList(body));
}

void GameTcp::Await(Replies replies, const std::string& text, int seconds) {
    if (replies.empty()) return;
    // The countdown stands still without a link, so a mask would never lift.
    if (!Isconnect()) return Message::ShowTimeOut();
    Message::OnMask(std::move(replies), text, seconds);
}

void GameTcp::OnConnect() {
    reconnect_ = false;
    if (is_first_) {
        LoginPanel::Instance().OnCheckLogin();
        // From here on a new link is a return: it sends the relogin below instead of starting a
        // sign-in.
        is_first_ = false;
        return;
    }
    // A new connection does not know the player, so the stored guid and code identify them. The
    // guid is kept as text and is sent as a 64-bit number.
    protocol::game::cmsg_relogin_player request;
    request.set_guid(engine::ParseNumber<uint64_t>(self::guid));
    request.set_code(self::game_code);
    Send(opclient_t::CMSG_RELOGIN_PLAYER, request, {opclient_t::SMSG_LOGIN_PLAYER},
         Config::get_t_script_str("GameTcp_001"));
}

void GameTcp::OnConnectFail() {
    // A signed-in player whose return failed only gets the screen back. Otherwise a sign-in was
    // under way, so both links are closed and the panel is stopped. Either way the last dialog
    // offers ReConnect.
    if (reconnect_ && !is_first_) {
        prompts::HideMask();
    } else {
        ConnectTcp::Disconnect();
        Disconnect();
        LoginPanel::Instance().Stop();
        prompts::ShowDialogKey("GameTcp_002", "GameTcp_003");
    }
    prompts::ShowDialogKey("GameTcp_004", "GameTcp_005", {kForever, &ReConnect});
}

void GameTcp::OnDisconnect() {
    if (self_dis_) return;
    switch (State::cur_state) {
        case GameState::ss_login:
            LoginPanel::Instance().Stop();
            ConnectTcp::Disconnect();
            // During a first sign-in no dialog is shown here; a player who had already been
            // through one is sent to State::Reset.
            if (!is_first_) prompts::ShowDialogKey("GameTcp_006", "GameTcp_005", {kForever, &State::Reset});
            return;
        case GameState::ss_hall:
            // If reconnect_ is already set, a return is under way and a second one must not start.
            if (!reconnect_) ReConnect();
            return;
        case GameState::ss_battle:
            // With the battle link up, closing it is enough: BattleTcp::OnDisconnect then gives
            // the reason. Without it nobody else would tell the player, so the case falls through
            // to the dialog below.
            if (BattleTcp::Isconnect()) return BattleTcp::Disconnect();
            [[fallthrough]];
        case GameState::ss_ofbattle:
            return prompts::ShowDialogKey("GameTcp_006", "GameTcp_007",
                                          {kForever, &BattleTcp::DisconnectClick});
        case GameState::ss_null:
        case GameState::ss_newplayerguide:
            return;
    }
}

}  // namespace game
