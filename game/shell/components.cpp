#include "game/shell/components.h"

#include "engine/core/templates.h"
#include "engine/scene/components.h"
#include "engine/ui/root.h"
#include "game/shell/app_facade.h"
#include "game/shell/development_launcher.h"
#include "game/shell/mobile_keyboard.h"
#include "game/shell/scene_ex.h"
#include "game/shell/update_gui.h"
#include "game/shell/wallet_config.h"

namespace game {

void RegisterShellComponents() {
    engine::RegisterSceneComponents();
    engine::ui::RegisterComponents();
    engine::Templates::Register<AppFacade, PCDetectionMark, scene_ex, start, UpdateGUI, WalletConfig>();
}

}  // namespace game
