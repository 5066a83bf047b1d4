/*
 * Converts points between scene, interface and screen, plays interface sounds on a given source,
 * and positions scroll views. The scroll functions compare the content's bounds with the panel's
 * window along the view's one axis.
 */
#include "game/shell/nav_util_ui.h"

#include <cmath>

#include "engine/scene/camera.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll_view.h"
#include "game/shell/sound_manager.h"
#include "game/shell/trace_log.h"

namespace game::NavUtil {
namespace {

namespace ui = engine::ui;

constexpr float kSpringStrength = 8;

bool IsHorizontal(const ui::ScrollView& view) { return view.axis() == ui::ScrollView::Axis::kHorizontal; }

/// Half of the length, once that is rounded to a whole and then down to an even number.
float WholeHalf(float length) { return std::floor(std::nearbyint(length) / 2); }

}  // namespace

Vec3 WorldToScreenPoint(const Vec3& position) { return {ui::Root::InterfaceToScreen(position), position.z}; }

Vec3 worldpos_to_uipos(const Vec3& pos) {
    return {ui::Root::ScreenToInterface(engine::Camera::Main()->WorldToScreenPoint(pos)), 0};
}

Vec3 worldpos_to_localpos(const Vec3& pos, const Object& parentObj) {
    // A local position is relative to the parent, so the point is converted in the space of
    // `parentObj`'s parent, which must exist.
    return parentObj.parent()->PointToLocal(worldpos_to_uipos(pos));
}

engine::AudioSource& PlaySound(engine::AudioSource& source, const std::string& name) {
    D::LogError("PlaySound name5:{0}", name);
    // An unknown name leaves the source with its present clip, still playing if it was.
    if (SoundClip clip = LoadInterfaceSound(name)) {
        source.SetClip(std::move(clip));
        source.Play();
    }
    return source;
}

void AdjustScrollview(Object& obj, float left_limit, float right_limit, float offset_x, int sign) {
    auto& view = obj.Get<ui::ScrollView>();
    const ui::Rect window = view.panel().window();
    // Everywhere the window's centre can be without showing anything but content.
    const ui::Rect centers = view.ContentBounds().Shrunk(window.size() / 2.0f - view.panel().softness());
    // How far the content must move. With content from 0 to 1000, a window 400 wide, no softness
    // and a pivot at the left, the centre belongs at 200; if it is at 500, the content moves right
    // by 300.
    const Vec2 travel = window.center() - centers.At(ui::PivotOffset(view.content_pivot()));

    Vec2 target = Vec2(obj.local_position()) + (IsHorizontal(view) ? Vec2(travel.x, 0) : Vec2(0, travel.y));
    // The shift goes to x even in a vertical view. For sign 1, a right limit of 100 and an offset
    // of 30 add 70.
    target.x += sign == 1 ? right_limit - offset_x : sign == 0 ? left_limit - offset_x : offset_x;
    view.SpringTo(target, kSpringStrength);
}

bool IsScrollviewEnd(const Object& obj) {
    const auto view = obj.GetComponent<ui::ScrollView>();
    const auto panel = obj.GetComponent<ui::Panel>();
    if (!view || !panel) return false;
    const ui::Rect content = view->ContentBounds();
    const ui::Rect window = panel->window();
    // The soft border does not count as in view: a window 401 wide with a softness of 10 reaches
    // 200 - 10 = 190 from its centre.
    const Vec2 reach = Vec2(WholeHalf(window.size().x), WholeHalf(window.size().y)) - panel->softness();
    // Content that ends short of the window's edge counts as the end too, so a list that fits
    // inside is at its end from the start.
    return IsHorizontal(*view) ? content.max.x <= window.center().x + reach.x
                               : content.min.y >= window.center().y - reach.y;
}

}  // namespace game::NavUtil
