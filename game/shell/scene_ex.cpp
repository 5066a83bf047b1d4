#include "game/shell/scene_ex.h"

#include "engine/core/data.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"

namespace game {

void scene_ex::Load(const engine::Data& data) {
    if (const engine::Data path = data["camera"]) {
        m_cam = object().Get<engine::Camera>(path.As<std::string>());
        return;
    }
    const auto cameras = object().GetComponentsInChildren<engine::Camera>(engine::Search::kAll);
    if (cameras.empty()) data.Fail("the scene has no camera");
    m_cam = cameras.front();
}

void scene_ex::OnCreate() {
    const Ref<MapManager> maps = LuaHelper::GetMapManager();
    if (!maps) return;
    // From now on the map manager decides when the scene goes.
    object().KeepAcrossScenes();
    maps->SetScene(object(), m_cam);
}

void scene_ex::OnEnable() {
    // A scene looked at on its own, outside the game, has no interface over it.
    if (!AppFacade::_instance) return;
    engine::Camera& interface = engine::World::Current().FindByTag("UICamera")->Get<engine::Camera>();
    interface.overlay = true;
    m_cam->Stack(interface);
}

}  // namespace game
