/*
 * Builds panels by cloning templates under the interface root and closes them by name. A new panel
 * gets its name, a neutral place and scale, the text-named event binder and then its own
 * component, whose OnInit runs last. The size getters divide screen pixels by one shared scale.
 */
#include "game/shell/panel_manager.h"

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/ui/root.h"
#include "game/shell/b_event_listener.h"
#include "game/shell/lua_helper.h"
#include "game/shell/lua_ui_behaviour.h"
#include "game/shell/resource_manager.h"

namespace game {

Ref<Object> PanelManager::CreateGUI(const std::string& name, Factory factory) {
    // Set before the panel is built, so that its OnInit already measures with the real scale.
    // StartCreateGUI called directly leaves the flag as it is.
    m_start = true;
    return StartCreateGUI(name, factory);
}

Ref<Object> PanelManager::StartCreateGUI(const std::string& name, Factory factory) {
    const std::string path = "ui/Prefab/" + name;
    const Ref<const Object> prototype = engine::Templates::Find(path);
    if (!prototype) {
        engine::Log::Error("the panel template {} is missing", path);
        return nullptr;
    }
    Object& panel = prototype->Clone(*LuaHelper::GetResManager()->UIRoot());
    // CloseGUI finds the panel by this name.
    panel.SetName(name);
    panel.SetLocalScale(Vec3(1));
    panel.SetLocalPosition(Vec3(0));
    // Added ahead of the factory, so that the panel's OnInit can already bind events through it.
    panel.AddComponent<LuaUIBehaviour>();
    try {
        factory(panel).OnInit();
    } catch (...) {
        // Never registered, it would cover the screen with no way to close it.
        panel.Destroy();
        throw;
    }
    return panel;
}

void PanelManager::CloseGUI(const std::string& name) {
    const Ref<Object> panel = LuaHelper::GetResManager()->UIRoot()->Find(name);
    if (!panel) return engine::Log::Error("{}==null", name);
    panel->Destroy();
}

void PanelManager::RemoveAllChild(Ref<Object> obj, std::string_view name) {
    if (!obj) return;
    for (const Ref<Object>& child : obj->children()) {
        if (child->name() == name) child->Destroy();
    }
}

void PanelManager::RemoveAllChild(Ref<Object> obj) {
    if (obj) obj->DestroyChildren();
}

float PanelManager::get_wh() const { return engine::Screen::aspect(); }

// A screen 1920 pixels wide at 1.5 pixels per unit is 1280 units wide; before the first CreateGUI
// it counts as 1920.
float PanelManager::get_w() const { return engine::Screen::size().x / get_whscale(); }

float PanelManager::get_h() const { return engine::Screen::size().y / get_whscale(); }

float PanelManager::get_whscale() const { return m_start ? engine::ui::Root::pixels_per_unit() : 1; }

}  // namespace game
