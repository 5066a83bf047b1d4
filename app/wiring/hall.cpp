// The hall, its scene and the settings.

#include "game/data/store_hooks.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/server_hooks.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/lobby/hall/set_panel.h"

namespace app {

using namespace game;

void WireHall() {
    GUIRoot::Register<HallPanel>("HallPanel");
    GUIRoot::Register<SetPanel>("SetPanel");

    // The scene's instance is fetched when the hook runs, not while wiring.
    StartupHooks::init_hall_scene = [] { HallScene::Instance().Init(); };
    LobbyHooks::remove_hall_models = [] {
        HallScene::Instance().RemoveRole();
        HallScene::Instance().RemoveFashion();
    };
    StoreHooks::show_tip = &HallPanel::ShowTip;
    // Flag and message change together: without a battle the flag turns false and the empty value
    // replaces any message from an earlier offer.
    ServerHooks::offer_rejoin = [](std::optional<s_net_message> has_battle) {
        HallPanel::tip_battle_flag = has_battle.has_value();
        HallPanel::tip_battle_message = std::move(has_battle);
    };
}

}  // namespace app
