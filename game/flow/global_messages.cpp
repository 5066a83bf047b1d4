/*
 * Wires the four links to their classes and registers the handlers that outlive any one screen.
 * Init does both, and keeps the subscriptions in one list, which is also emptied by the launch
 * reset.
 */
#include "game/flow/global_messages.h"

#include "engine/core/launch_resets.h"
#include "game/data/self.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/connect_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/net/network_manager.h"

namespace game {

const bool GlobalMessages::kReset =
    engine::LaunchResets::Add("GlobalMessages", [] { subscriptions_.clear(); });

void GlobalMessages::Init() {
    NetworkManager::SetLink(kGateLink,
                            {ConnectTcp::OnConnect, ConnectTcp::OnDisconnect, ConnectTcp::OnConnectFail});
    NetworkManager::SetLink(kGameLink, {GameTcp::OnConnect, GameTcp::OnDisconnect, GameTcp::OnConnectFail});
    NetworkManager::SetLink(kBattleLink,
                            {BattleTcp::OnConnect, BattleTcp::OnDisconnect, BattleTcp::OnConnectFail});
    // The snapshot link has no connect handler, since nothing here has to follow its coming up.
    NetworkManager::SetLink(kBattleStateLink,
                            {nullptr, BattleStateTcp::OnDisconnect, BattleStateTcp::OnConnectFail});

    // Old subscriptions go before new ones are added; otherwise a second Init would keep both sets
    // in the list.
    subscriptions_.clear();
    ListenForErrors();
    ListenForPlayerUpdates();
    ListenForRewards();
    ListenForFriends();
}

kez::player_t& SignedInPlayer() {
    if (!self::player) throw std::runtime_error("the server spoke of the player before one was loaded");
    // Gives the player itself, not a copy, so a handler's changes stay.
    return *self::player;
}

}  // namespace game
