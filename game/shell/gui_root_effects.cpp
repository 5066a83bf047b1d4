// How panels open and close.

#include <array>
#include <vector>

#include "engine/ui/panel.h"
#include "game/shell/gui_root.h"
#include "game/shell/lua_helper.h"
#include "game/shell/timer_manager.h"
#include "game/shell/tween_manager.h"

namespace game {
namespace {

constexpr float kEffectSeconds = 0.2f;
constexpr float kSlide = 50;
constexpr std::array kEntranceOffsets = {Vec3(0, kSlide, 0), Vec3(kSlide, 0, 0), Vec3(0, -kSlide, 0),
                                         Vec3(-kSlide, 0, 0)};

constexpr float kBounceSeconds = 0.1f;
constexpr Vec3 kBounceScale(1.1f, 1.1f, 1);
constexpr const char* kBounceTimer = "GUIRoot";

constexpr Vec3 kZero(0);
/// A point nearer than this to the origin is the origin.
constexpr float kAtTheOrigin = 1e-5f;
constexpr Vec3 kFullSize(1);

}  // namespace

void GUIRoot::UIEffect(Object& obj, int type) {
    if (const auto clip = obj.GetComponent<engine::ui::Panel>()) clip->SetAlpha(0);
    const Vec3 place = obj.local_position();
    const Vec3 start = type >= kFromAbove && type <= kFromLeft ? place + kEntranceOffsets[type] : kZero;
    TweenManager::Add_Tween_Postion(obj, kEffectSeconds, start, place);
    TweenManager::Add_Tween_Alpha(obj, kEffectSeconds, 0, 1);
}

void GUIRoot::UIEffectScalePos(Object& obj, bool open, int type, const Vec3& from) {
    const Vec3 start = glm::length(from) < kAtTheOrigin ? kZero : from;
    if (!open) {
        TweenManager::Add_Tween_Scale(obj, kEffectSeconds, kFullSize, kZero);
        TweenManager::Add_Tween_Postion(obj, kEffectSeconds, kZero, start);
    } else if (type == kGrow) {
        TweenManager::Add_Tween_Scale(obj, kEffectSeconds, kZero, kFullSize);
        TweenManager::Add_Tween_Postion(obj, kEffectSeconds, start, kZero);
    } else {
        TweenManager::Add_Tween_Scale(obj, kBounceSeconds, kFullSize, kBounceScale);
        panel.push_back({.obj = obj});
        if (panel.size() > 1) return;
        LuaHelper::GetTimerManager()->AddRepeatTimer(kBounceTimer, {kForever, &Refresh}, kBounceSeconds,
                                                     kBounceSeconds);
    }
}

void GUIRoot::Refresh() {
    std::vector<panelParam> done;
    for (panelParam& bounce : panel) {
        bounce.time += kBounceSeconds;
        if (bounce.time < kBounceSeconds) continue;
        TweenManager::Add_Tween_Scale(bounce.obj, kBounceSeconds, kBounceScale, kFullSize);
        done.push_back(bounce);
    }
    for (const panelParam& bounce : done) RemovePanel(bounce);
    if (panel.empty()) LuaHelper::GetTimerManager()->RemoveRepeatTimer(kBounceTimer);
}

void GUIRoot::RemovePanel(const panelParam& param) {
    std::erase_if(panel, [obj = param.obj](const panelParam& bounce) { return bounce.obj == obj; });
}

}  // namespace game
