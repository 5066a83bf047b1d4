/*
 * Decides whether a scene position falls on the screen, with some slack, and switches the drawing
 * of a whole object tree.
 */
#include "game/battle_view/models/visibility.h"

#include "engine/scene/renderer.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"
#include "game/shell/panel_manager.h"

namespace game {

bool IsOnScreen(const Vec3& position, bool open_top) {
    // In interface units.
    constexpr float kMargin = 50;
    constexpr float kTopMargin = 100;
    const Vec3 point = LuaHelper::GetMapManager()->WorldToScreenPoint(position);
    const PanelManager& screen = *LuaHelper::GetPanelManager();
    // On a screen of 1280 by 720, x may run from -50 to 1330 and y from -50 to 820; `open_top`
    // lifts the upper limit.
    return point.x >= -kMargin && point.y >= -kMargin && point.x <= screen.get_w() + kMargin &&
           (open_top || point.y <= screen.get_h() + kTopMargin);
}

void SetDrawn(Object& root, bool drawn) {
    for (const auto& renderer : root.GetComponentsInChildren<engine::Renderer>(engine::Search::kAll)) {
        renderer->SetEnabled(drawn);
    }
    // Overwrites the layer of the whole tree, so a layer set by hand below the root does not
    // survive.
    root.SetLayerRecursively(drawn ? engine::Layer::kDefault : engine::Layer::kUnitHide);
}

}  // namespace game
