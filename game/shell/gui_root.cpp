#include "game/shell/gui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/core/launch_resets.h"
#include "engine/ui/panel.h"
#include "game/shell/b_event_listener.h"
#include "game/shell/lua_helper.h"
#include "game/shell/panel_manager.h"
#include "game/shell/resource_manager.h"
#include "game/shell/trace_log.h"

namespace game {

const bool GUIRoot::kReset = engine::LaunchResets::Keep("GUIRoot", width, height, guis, panel);

namespace {

/// The ceiling, but not of mere rounding noise: 1920.0001 units are 1920.
int WholeUnits(double units) { return static_cast<int>(std::ceil(units - 1e-3)); }

void MeasureDesignSize(const Object& first_panel) {
    const Vec2 size = first_panel.Get<engine::ui::Panel>().size();
    const double aspect = static_cast<double>(size.x) / size.y;
    GUIRoot::width = aspect < 1 ? GUIRoot::kDesignWidth : WholeUnits(GUIRoot::kDesignHeight * aspect);
    GUIRoot::height = aspect < 1 ? WholeUnits(GUIRoot::kDesignWidth / aspect) : GUIRoot::kDesignHeight;
}

BEventListener& AddBareListener(Object& object) { return object.AddComponent<BEventListener>(); }

}  // namespace

void GUIRoot::Init() {
    guis.clear();
    panel.clear();
    // Each launch measures its screen anew with its first panel: a game entered again may have another
    // window.
    width = 0;
    height = 0;
    for (const char* name : {"IconPanel", "AvaIconPanel", "NoticePanel"}) ShowGUI(name, {});
}

void GUIRoot::ShowGUI(const std::string& name) { Show(name, nullptr); }

void GUIRoot::ShowGUI(const std::string& name, const Params& param) { Show(name, &param); }

void GUIRoot::Show(const std::string& name, const Params* param) {
    D::LogError("创建UI:{0}", name);
    Ref<Object> shown = GetPanel(name);
    if (shown) {
        shown->SetActive(true);
    } else {
        shown = Build(name);
    }
    if (shown && param) shown->Get<BEventListener>().OnParam(*param);
    if (shown && width == 0) MeasureDesignSize(*shown);
}

Ref<Object> GUIRoot::Build(const std::string& name) {
    // The panel's last life must be over, or its destruction step would undo what the new one sets up.
    engine::World::Current().FinishDestruction(name);
    const auto factory = factories_.find(name);
    const Ref<Object> built = LuaHelper::GetPanelManager()->CreateGUI(
        name, factory == factories_.end() ? AddBareListener : factory->second);
    Forget(name);
    if (built) guis.emplace_back(name, built);
    return built;
}

void GUIRoot::HideGUI(const std::string& name, bool isDelete) {
    const Ref<Object> hidden = GetPanel(name);
    if (hidden && !isDelete) return hidden->SetActive(false);
    // A panel that closed in the last frame may close others as the game ends, after the manager has gone.
    if (const Ref<PanelManager> manager = LuaHelper::GetPanelManager(); hidden && manager)
        manager->CloseGUI(name);
    Forget(name);
}

void GUIRoot::Forget(std::string name) {
    std::erase_if(guis, [&](const auto& entry) { return entry.first == name; });
}

Ref<Object> GUIRoot::GetPanel(std::string_view name) {
    const auto entry = std::ranges::find_if(guis, [&](const auto& each) { return each.first == name; });
    // A reference still works inside destruction steps, but by then the panel no longer counts.
    return entry != guis.end() && entry->second.handle().IsAlive() ? entry->second : nullptr;
}

std::vector<std::string> GUIRoot::names() {
    std::vector<std::string> existing;
    for (const auto& [name, object] : guis) {
        if (object.handle().IsAlive()) existing.push_back(name);
    }
    return existing;
}

void GUIRoot::RemoveAll() {
    PanelManager::RemoveAllChild(LuaHelper::GetResManager()->UIRoot());
    guis.clear();
}

Vec3 GUIRoot::GetUIPos(const Object& transform) {
    const Ref<Object> parent = transform.parent();
    return transform.local_position() + (parent && parent->name() != "UIRoot" ? GetUIPos(*parent) : Vec3());
}

}  // namespace game
