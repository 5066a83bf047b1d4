#pragma once

#include "game/lobby/hall/hall_scene.h"
#include "game/shell/lua_helper.h"
#include "game/shell/panel_manager.h"

namespace game {

/// The hall camera's offset that leaves the role standing beside a full screen's list, whatever the width.
inline Vec3 SideCameraOffset(const PanelManager& panels) {
    constexpr float kShiftPerAspect = -0.533f;
    return HallScene::kCameraOffset + Vec3(panels.get_wh() * kShiftPerAspect, 0, 0);
}

inline Vec3 SideCameraOffset() { return SideCameraOffset(*LuaHelper::GetPanelManager()); }

}  // namespace game
