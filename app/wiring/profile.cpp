// The player's own screens: roles, looks, the bag, tasks and cup tiers.

#include "game/lobby/profile/avatar_panel.h"
#include "game/lobby/profile/cup_panel.h"
#include "game/lobby/profile/item_panel.h"
#include "game/lobby/profile/level_task.h"
#include "game/lobby/profile/role_panel.h"

namespace app {

using namespace game;

void WireProfile() {
    GUIRoot::Register<RolePanel>("RolePanel");
    GUIRoot::Register<LevelTask>("LevelTask");
    GUIRoot::Register<ItemPanel>("ItemPanel");
    GUIRoot::Register<AvatarPanel>("AvatarPanel");
    GUIRoot::Register<CupPanel>("CupPanel");
}

}  // namespace app
