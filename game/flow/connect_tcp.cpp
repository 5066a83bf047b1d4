/*
 * Asks the gate for a game server and moves on to it. Once the link is up, OnConnect listens for
 * the answer and sends the request; the answer closes this link and starts GameTcp with the
 * address received. If the connect fails, the sign-in attempt is stopped and the player is told.
 */
#include "game/flow/connect_tcp.h"

#include "engine/core/log.h"
#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/flow/login_panel.h"
#include "game/net/message.h"
#include "game/net/network_manager.h"
#include "game/net/prompts.h"
#include "game/net/proto/login.pb.h"
#include "game/shell/lua_helper.h"

namespace game {
namespace {

// Held from OnConnect to OnDisconnect, so the handler is registered only for the life of a gate
// link.
Subscription gate_reply;

void SMSG_REQUEST_GATE(const protocol::game::smsg_request_gate& reply) {
    engine::Log::Info("The gate names the game server {} port {}", reply.ip(), reply.port());
    ConnectTcp::Disconnect();
    GameTcp::Connect(reply.ip(), reply.port());
}

}  // namespace

void ConnectTcp::Connect() {
    // An address that does not resolve must say so as a refused connection does.
    if (!LuaHelper::GetNetManager()->Connect(kGateLink, self::host, self::port, Unresolved::kFails))
        NetworkManager::ReportFailure(kGateLink);
}

void ConnectTcp::Disconnect() { LuaHelper::GetNetManager()->Disconnect(kGateLink); }

void ConnectTcp::OnConnect() {
    // Registered before the request goes out, so the answer cannot arrive unheard.
    gate_reply = Message::register_net_handle(opclient_t::SMSG_REQUEST_GATE, {kForever, &SMSG_REQUEST_GATE});
    LuaHelper::GetNetManager()->SendMessageNull(kGateLink, opclient_t::CMSG_REQUEST_GATE);
}

void ConnectTcp::OnDisconnect() { Message::remove_net_handle(gate_reply); }

void ConnectTcp::OnConnectFail() {
    LoginPanel::Instance().Stop();
    prompts::ShowDialogKey("ConnectTcp_001", "ConnectTcp_002");
}

}  // namespace game
