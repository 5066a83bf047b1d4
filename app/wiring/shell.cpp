// What the shell needs of the tables, the player store, the network and the game's flow.

#include "game/data/self.h"
#include "game/flow/game_manager.h"
#include "game/net/message.h"
#include "game/net/message_manager.h"
#include "game/net/network_manager.h"
#include "game/shell/components.h"
#include "game/shell/shell_hooks.h"

namespace app {

using namespace game;

void WireShell() {
    RegisterShellComponents();

    StartupHooks::init_player_store = &self::InitData;
    StartupHooks::take_network_manager = &NetworkManager::Instance;
    StartupHooks::take_message_manager = &MessageManager::Instance;
    StartupHooks::take_game_manager = &GameManager::Instance;
    StartupHooks::update_complete = [] { GameManager::Instance().UpdateComplete(); };

    MessageHooks::post = &Message::add_message;
}

}  // namespace app
