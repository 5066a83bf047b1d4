// What the shell and the game's flow need of the battle controller.

#include "game/battle_view/control/battle.h"

#include "game/battle_view/control/battle_task.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/flow/flow_hooks.h"
#include "game/shell/gui_root.h"
#include "game/shell/shell_hooks.h"

namespace app {

using namespace game;

void WireBattle() {
    GUIRoot::Register<BattlePanel>(BattlePanel::kName);

    StartupHooks::add_battle_task = [](Object& host) { return &host.AddComponent<BattleTask>(); };
    BattleHooks::start = &Battle::Awake;
    BattleHooks::end = &Battle::OnDestroy;
}

}  // namespace app
