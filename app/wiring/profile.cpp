// The player's own screens: roles, looks, the bag, tasks and cup tiers.

#include "game/lobby/profile/level_task.h"
#include "game/lobby/profile/role_panel.h"

namespace app {

using namespace game;

void WireProfile() {
    GUIRoot::Register<RolePanel>("RolePanel");
    GUIRoot::Register<LevelTask>("LevelTask");
}

}  // namespace app
