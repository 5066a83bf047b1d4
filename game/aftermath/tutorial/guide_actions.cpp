/*
 * Carries out the tutorial's action rows and keeps their pointers current. InitStepGuide runs a
 * row once, when it comes up; UpdateGUI then goes over the step's rows at each check and redraws
 * or removes those trails and markers whose target can move or vanish. Pointers are filed under
 * the row's id, and the same id among the met conditions takes them down. Hidden widgets and the
 * wait are state that lasts from one row to the next.
 */
#include "game/aftermath/tutorial/guide_actions.h"

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/split.h"
#include "engine/core/time.h"
#include "game/aftermath/tutorial/guide_kinds.h"
#include "game/aftermath/tutorial/guide_stage.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/tables/config.h"
#include "game/units/battle_player_ai.h"

namespace game {
namespace {

constexpr int kCrownItem = 301;

/// The numbers in a text such as "3|5".
std::set<int> ParseIds(std::string_view text) {
    std::set<int> ids;
    // Empty pieces are passed over and a bad piece is logged without losing the rest: "3||x|5"
    // gives 3 and 5. Duplicates collapse in the set.
    for (const std::string_view piece : engine::Split(text, '|')) {
        if (piece.empty()) continue;
        if (const std::optional<int> id = engine::TryParseNumber<int>(piece)) {
            ids.insert(*id);
        } else {
            engine::Log::Error("t_guide_init: \"{}\" is not a list of path ids", text);
        }
    }
    return ids;
}

}  // namespace

void GuideActions::InitStepGuide(const t_guide_init& gd) {
    using namespace guide_action;
    // Read for every type of row, so the player must exist before any row is run.
    battle_player& me = BattlePlayers::me->player;
    switch (gd.type) {
        case kPointAtWidget:
            return PointAtWidget(gd, guide_marker::kPlain);
        case kPointAtWidgetFromLeft:
            return PointAtWidget(gd, guide_marker::kLeft);
        case kPointAtOwnBar:
            return PointAtOwnBar(gd);
        case kPointAtItem:
            // Require checks that the row names a known prop; the refresh then looks it up again
            // and decides whether there is anything to mark.
            if (stage_.Require(gd.param_int)) RefreshItemMarker(gd, false);
            return;
        case kTrailToProp:
            if (const auto* prop = stage_.Require(gd.param_int))
                trails_.draw_current_step_effect(gd.id, prop->point);
            return;
        case kTrailToCrown:
            return DrawTrailToCrown(gd);

        case kSay:
            return hud_.show_newplay_mask(Config::get_t_lang(gd.param_string), gd.param_int);
        case kPlayVoice:
            if (!gd.param_string.empty()) hud_.NewGuidePlaySound(gd.param_string);
            return;
        case kWait:
            wait_time = gd.param_int;
            return;

        case kHideWidgets:
            return HideWidgets(gd.param_string);
        case kBlockClicks:
            return hud_.EnableButton(gd.param_string);
        case kMaskSkills:
            return hud_.SetWheelStatus(gd.param_int);
        case kShowRanks:
            return hud_.ShowRankPanel();

        case kOrderRobot:
            return BattlePlayerAI::set_ai_attribute(stage_.RequireRobot(gd.param_int), gd.param1, gd.param2);
        case kFreezePlayer:
            // Set before the stop is sent for the player.
            Battle::ch_pause = true;
            return Battle::send_stop(me.r);
        case kSetEnergy:
            // The table gives energy in whole units, while the cost is kept in steps of POWERUP;
            // GuideConditions compares it in the same way.
            me.cost = gd.param_int * BattlePlayers::POWERUP;
            return;
        case kPlacePlayer:
            me.SetPosition({gd.offset_x, gd.offset_y});
            // Home is read back from the position just set, so the order of these two lines
            // matters.
            return me.SetHome(me.position());
    }
}

void GuideActions::UpdateGUI(const std::vector<t_guide_init>& actions, const std::set<int>& met) {
    for (const t_guide_init& gd : actions) {
        const bool is_met = met.contains(gd.id);
        if (gd.type == guide_action::kTrailToProp) RefreshTrail(gd, is_met);
        // Until the condition is met, the trail is drawn anew at each check, because the crown can
        // change its place.
        if (gd.type == guide_action::kTrailToCrown) is_met ? trails_.Hide(gd.id) : DrawTrailToCrown(gd);
        if (gd.type == guide_action::kPointAtItem) RefreshItemMarker(gd, is_met);
    }
}

void GuideActions::HidePointers() {
    trails_.HideAll();
    hud_.FreeGuides();
}

bool GuideActions::CountDownWait() {
    const bool is_waiting = wait_time > 0;
    // The frame that uses up the wait still counts as waiting. With 1 s left and frames of 0.4 s,
    // three calls return true; the fourth returns false and sets the negative rest back to 0.
    wait_time = is_waiting ? wait_time - engine::Time::real_delta() : 0;
    return is_waiting;
}

void GuideActions::PointAtWidget(const t_guide_init& gd, int marker_type) {
    if (const Ref<Object> widget = RequireWidget(gd.param_int)) hud_.set_guide(*widget, gd, marker_type);
}

void GuideActions::PointAtOwnBar(const t_guide_init& gd) {
    const Ref<Object> bar = hud_.BarOf(BattlePlayers::me->player.guid);
    if (bar) hud_.set_guide(*bar, gd, guide_marker::kPlain);
}

void GuideActions::DrawTrailToCrown(const t_guide_init& gd) {
    // Points at the first crown found. If none lies on the field, the trail is left as it was.
    for (const auto& [tid, holder] : BattlePlayers::items) {
        const battle_item_base& item = holder->item;
        if (item.id == kCrownItem) return trails_.draw_current_step_effect(gd.id, {item.x, item.y});
    }
}

void GuideActions::HideWidgets(const std::string& path_ids) {
    const std::set<int> ids = ParseIds(path_ids);
    // The new list replaces the old one. With 3 and 5 hidden, "5|7" shows 3 again, leaves 5 alone
    // and hides 7; a list without ids shows everything again.
    std::erase_if(current_step_hide_, [&](const auto& entry) {
        const auto& [id, widget] = entry;
        if (ids.contains(id)) return false;
        if (widget) widget->SetActive(true);
        return true;
    });
    for (const int id : ids) {
        // A widget that is already hidden is not looked up again. One that cannot be found is not
        // recorded, so a later row tries it anew.
        const Ref<Object> widget = current_step_hide_.contains(id) ? nullptr : RequireWidget(id);
        if (!widget) continue;
        widget->SetActive(false);
        current_step_hide_[id] = widget;
    }
}

void GuideActions::RefreshTrail(const t_guide_init& gd, bool is_met) {
    const guid_step_info* prop = stage_.Find(gd.param_int);
    if (!prop) return;
    // For an item, its presence on the field decides, whatever the condition says; for other props
    // it is the condition.
    const bool is_done = prop->type == guide_prop::kItem ? !prop->IsItemOnField() : is_met;
    is_done ? trails_.Hide(gd.id) : trails_.draw_current_step_effect(gd.id, prop->point);
}

void GuideActions::RefreshItemMarker(const t_guide_init& gd, bool is_met) {
    const guid_step_info* prop = stage_.Find(gd.param_int);
    // The marker needs an object to stand on, so it also goes when the item is on the field but
    // has no object.
    if (!is_met && prop && prop->IsItemOnField() && prop->obj) {
        hud_.set_guide_3d(prop->obj->position(), gd);
    } else {
        hud_.FreeGuide(gd.id);
    }
}

Ref<Object> GuideActions::RequireWidget(int path_id) const {
    const std::string* path = Config::get_t_guide_btn_path(path_id);
    const Ref<Object> widget = path ? hud_.get_obj_by_path(*path) : nullptr;
    if (!widget) engine::Log::Error("t_guide_btn_path row {} names no widget", path_id);
    return widget;
}

}  // namespace game
