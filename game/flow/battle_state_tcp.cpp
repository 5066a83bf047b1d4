/*
 * Remembers the snapshot link's endpoint and connects to it, so Init must come before Connect. A
 * drop or a failed attempt comes back through Reopen, which tries again while the battle link is
 * up.
 */
#include "game/flow/battle_state_tcp.h"

#include "engine/core/launch_resets.h"
#include "game/battle/battle_players.h"
#include "game/flow/battle_tcp.h"
#include "game/net/network_manager.h"
#include "game/shell/lua_helper.h"

namespace game {

const bool BattleStateTcp::kReset = engine::LaunchResets::Keep("BattleStateTcp", ip_, port_);

void BattleStateTcp::Init(const std::string& ip, int port) {
    ip_ = ip;
    port_ = port;
}

void BattleStateTcp::Connect() {
    if (!BattlePlayers::settings.is_end) LuaHelper::GetNetManager()->Connect(kBattleStateLink, ip_, port_);
}

void BattleStateTcp::Reopen() {
    if (BattleTcp::Isconnect()) Connect();
}

}  // namespace game
