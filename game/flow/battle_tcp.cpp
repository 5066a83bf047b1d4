/*
 * Opens and closes the battle link and decides what the player hears when it ends. Connecting puts
 * up a mask, which OnConnect or OnConnectFail lifts; success also enters the battle state and
 * starts the snapshot link. Each close first stores its reason in self_dis_, and OnDisconnect
 * later turns that reason into a dialog or into silence.
 */
#include "game/flow/battle_tcp.h"

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "game/data/tables/config.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/state.h"
#include "game/net/network_manager.h"
#include "game/net/prompts.h"
#include "game/shell/lua_helper.h"

namespace game {

const bool BattleTcp::kReset = engine::LaunchResets::Keep("BattleTcp", self_dis_, ip_, port_);

void BattleTcp::Connect(const std::string& ip, int port) {
    ip_ = ip;
    port_ = port;
    Connect();
}

void BattleTcp::Connect() {
    // Clears the reason of an earlier close, which would otherwise explain the end of this new
    // link.
    SetKind(CloseKind::kUnrequested);
    if (!LuaHelper::GetNetManager()->UdpConnect(kBattleLink, ip_, port_, Unresolved::kFails))
        NetworkManager::ReportFailure(kBattleLink);
    prompts::ShowMask(Config::get_t_script_str("BattleTcp_001"));
}

void BattleTcp::Close(CloseKind kind) {
    // The reason must be stored before the link closes, because OnDisconnect reads it.
    SetKind(kind);
    LuaHelper::GetNetManager()->Disconnect(kBattleLink);
    LuaHelper::GetNetManager()->Disconnect(kBattleStateLink);
}

void BattleTcp::SetKind(CloseKind kind) {
    self_dis_ = kind;
    // The log shows the kind as its place in the enum, from 0 for kUnrequested to 5 for
    // kNeverRebuilt.
    engine::Log::Info("BattleTcp self_dis_:{}", static_cast<int>(kind));
}

bool BattleTcp::Isconnect() {
    const Ref<NetworkManager> network = LuaHelper::GetNetManager();
    return network && network->Isconnect(kBattleLink);
}

void BattleTcp::DisconnectClick() { State::ChangeState(GameState::ss_hall); }

void BattleTcp::OnConnect() {
    prompts::HideMask();
    State::ChangeState(GameState::ss_battle);
    BattleStateTcp::Connect();
}

void BattleTcp::OnConnectFail() {
    prompts::HideMask();
    prompts::ShowDialogKey("BattleTcp_002", "BattleTcp_003");
}

void BattleTcp::OnDisconnect() {
    engine::Log::Info("BattleTcp Disconnect:{}", static_cast<int>(self_dis_));
    const auto explain = [](const char* key) {
        // The dialog's action is what takes the player back to the hall; the closing itself does
        // not change the state.
        prompts::ShowDialogKey(key, "BattleTcp_005", {kForever, &DisconnectClick});
    };
    switch (self_dis_) {
        case CloseKind::kGameLinkLost:
            return explain("BattleTcp_006");
        case CloseKind::kSignedInElsewhere:
            return explain("BattleTcp_007");
        case CloseKind::kNeverReady:
            return explain("BattleTcp_008");
        case CloseKind::kNeverRebuilt:
            return explain("BattleTcp_004");
        case CloseKind::kUnrequested:
        case CloseKind::kPlayerLeft:
            return;
    }
}

}  // namespace game
