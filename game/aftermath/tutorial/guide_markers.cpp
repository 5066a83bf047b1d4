/*
 * Keeps a pool of labelled pointers under the display's guide panel and lends one to each tutorial
 * action. Placing a pointer takes the action's own marker, an idle one of the wanted type or a
 * fresh clone of a template, then sets its position, text and click handling. Freeing hides a
 * marker for later use, while clearing destroys the whole pool. The action map holds raw pointers
 * into the pool, so the two must change together.
 */
#include "game/aftermath/tutorial/guide_markers.h"

#include <algorithm>

#include "engine/ui/hit_area.h"
#include "engine/ui/listener.h"
#include "game/aftermath/tutorial/guide_kinds.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/data/tables/config.h"
#include "game/shell/nav_util_ui.h"

namespace game {
namespace {

/// The left marker stands off its target; its template draws the tip back on it.
constexpr Vec3 kLeftMarkerShift{300, 80, 0};

Vec3 OffsetOf(const t_guide_init& gd) { return {gd.offset_x, gd.offset_y, 0}; }

/// A label beside a button reads as part of it, so a press on it counts as one on the button. Elsewhere the
/// label lets the press through to the battle below.
void PassClicksTo(Object* target, Label& label) {
    // With no target, or one without a listener, the hit box goes off, so no press reaches the
    // handler below, which calls the button without a null test.
    const Ref<engine::ui::Listener> button = target ? target->GetComponent<engine::ui::Listener>() : nullptr;
    Object& text = label.object();
    text.Get<engine::ui::HitBox>().SetEnabled(button != nullptr);
    engine::ui::Listener::Of(text).on_click = {button, [button](Object&) { button->OnClick(); }};
}

}  // namespace

GuideMarkers::GuideMarkers(BattlePanel& hud) : guide_panel_(hud.Child("guide_panel")) {}

void GuideMarkers::set_guide(Object& target, const t_guide_init& gd, int left) {
    const guide_obj& marker = MarkerOf(gd.id, left);
    Vec3 place = marker.obj->PointToLocal(target.PointToWorld(marker.obj->local_position()));
    if (left == guide_marker::kLeft) place += kLeftMarkerShift;
    marker.obj->SetLocalPosition(place + OffsetOf(gd));

    marker.guide_label->object().SetActive(!gd.param_string.empty());
    if (!gd.param_string.empty()) marker.guide_label->SetText(Config::get_t_lang(gd.param_string));
    PassClicksTo(&target, *marker.guide_label);
}

void GuideMarkers::set_guide_3d(const Vec3& point, const t_guide_init& gd) {
    const guide_obj& marker = MarkerOf(gd.id, guide_marker::kPlain);
    marker.obj->SetLocalPosition(NavUtil::worldpos_to_localpos(point, *marker.obj) + OffsetOf(gd));
    marker.guide_label->SetText(gd.param_string);
    PassClicksTo(nullptr, *marker.guide_label);
}

// An id without a marker is ignored. The marker stays in the pool, hidden, for the next action
// that wants its type.
void GuideMarkers::Free(int action_id) {
    const auto entry = current_step_guides_obj_.extract(action_id);
    if (!entry) return;
    entry.mapped()->in_use = false;
    entry.mapped()->obj->SetActive(false);
}

// Free erases the entry it is given, so the loop takes the first one afresh instead of walking the
// map.
void GuideMarkers::FreeAll() {
    while (!current_step_guides_obj_.empty()) Free(current_step_guides_obj_.begin()->first);
}

void GuideMarkers::clear_new_guide() {
    for (const guide_obj& marker : guide_objs_) marker.obj->Destroy();
    guide_objs_.clear();
    current_step_guides_obj_.clear();
}

// The type counts only on an action's first call; later calls get the marker it already holds,
// whatever type they name.
GuideMarkers::guide_obj& GuideMarkers::MarkerOf(int action_id, int type) {
    guide_obj*& marker = current_step_guides_obj_[action_id];
    if (!marker) marker = &get_guides_obj(type);
    return *marker;
}

GuideMarkers::guide_obj& GuideMarkers::get_guides_obj(int type) {
    auto marker = std::ranges::find_if(
        guide_objs_, [type](const guide_obj& made) { return !made.in_use && made.type == type; });
    if (marker == guide_objs_.end()) {
        Object& copy =
            guide_panel_->Child(type == guide_marker::kPlain ? "guide_res" : "guide_res_left").Clone();
        // This inserts at the end of the deque, which keeps references to its other elements
        // valid; the action map's pointers depend on that.
        marker = guide_objs_.insert(marker, {false, type, copy, copy.Get<Label>("guide_label")});
    }
    marker->in_use = true;
    Place(*marker->obj, guide_panel_);
    marker->obj->SetActive(true);
    return *marker;
}

}  // namespace game
