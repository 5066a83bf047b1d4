// Where the player goes on leaving the game.

#include "engine/core/world.h"
#include "game/shell/shell_hooks.h"

namespace app {

void WireLauncher() {
    game::StartupHooks::unload_sub_game = [] { engine::World::Current().RequestQuit(); };
}

}  // namespace app
