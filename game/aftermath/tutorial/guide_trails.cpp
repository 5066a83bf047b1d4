/*
 * Lays a row of arrows on the ground from the local player towards a target, and keeps one row for
 * each action id. Every draw works out heading and arrow count afresh from where the player is
 * shown, borrows the arrows it lacks from a shared store and switches off the surplus. Hiding a
 * row gives its arrows back for another action to borrow, while the effect objects live on until
 * Destroy.
 */
#include "game/aftermath/tutorial/guide_trails.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/battle_view/scene/battle_scene.h"

namespace game {
namespace {

constexpr char kArrowEffect[] = "arrow_direction02";
constexpr int kArrowPitch = 10000;
constexpr Vec3 kArrowScale{0.5f, 1, 0.5f};
/// The arrow's model points along -z.
constexpr int kYawAtHeadingZero = 270;

/// Where the player is drawn, which trails the world's record by a little.
WorldPoint ShownPoint() {
    // Scene x and z become world x and y, scaled by `BL`.
    const glm::dvec3 position = Battle::scene().PositionOf(*BattlePlayers::me);
    return {BattleOperation::toInt(position.x * Battle::BL), BattleOperation::toInt(position.z * Battle::BL)};
}

/// Not by `get_r`, whose contract reverses one degree of the compass: the trail would point away there.
int HeadingOf(WorldPoint from, WorldPoint to) {
    // atan2 gives -180 to 180 degrees, which `checkr` wraps: a target straight towards negative y
    // gives -90, hence 270.
    return BattleOperation::checkr(std::round(glm::degrees(std::atan2(to.y - from.y, to.x - from.x))));
}

}  // namespace

void GuideTrails::draw_current_step_effect(int action_id, WorldPoint target) {
    const WorldPoint from = ShownPoint();
    const int r = HeadingOf(from, target);
    // Integer division drops the remainder: a target 35000 away gets three arrows, at 10000, 20000
    // and 30000, and one nearer than 10000 gets none.
    const auto count = BattleOperation::get_distance(from.x, from.y, target.x, target.y) / kArrowPitch;

    auto& trail = current_step_effect_[action_id];
    while (std::ssize(trail) < count) trail.push_back(&get_effect());
    // A row does not shrink as the player approaches. Surplus arrows stay reserved for this action
    // but inactive, ready if the distance grows again.
    for (int i = 0; i < std::ssize(trail); ++i) {
        const guid_effect_info& arrow = *trail[i];
        if (arrow.obj) arrow.obj->SetActive(i < count);
        if (i >= count) continue;
        const WorldPoint point = BattleOperation::add_distance2(from.x, from.y, r, (i + 1) * kArrowPitch);
        guidepool.set_localPosition(arrow.objid, ScenePoint(point));
        guidepool.set_localScale(arrow.objid, kArrowScale);
        // Yaw runs against the heading: heading 0 gives 270 and heading 90 gives 180, which turns
        // the model from -z to +z.
        guidepool.set_localEulerAngles(arrow.objid, {0, kYawAtHeadingZero - r, 0});
    }
}

void GuideTrails::Hide(int action_id) {
    // Extracting removes the action's entry as well, which is what lets the loop in HideAll come
    // to an end. An unknown id yields an empty node.
    const auto trail = current_step_effect_.extract(action_id);
    if (!trail) return;
    for (guid_effect_info* arrow : trail.mapped()) {
        arrow->in_use = false;
        if (arrow->obj) arrow->obj->SetActive(false);
    }
}

void GuideTrails::HideAll() {
    while (!current_step_effect_.empty()) Hide(current_step_effect_.begin()->first);
}

void GuideTrails::Destroy() {
    for (const guid_effect_info& arrow : arrows_) {
        if (arrow.obj) arrow.obj->Destroy();
    }
    *this = {};
}

GuideTrails::guid_effect_info& GuideTrails::get_effect() {
    const auto spare = std::ranges::find(arrows_, false, &guid_effect_info::in_use);
    if (spare != arrows_.end()) {
        spare->in_use = true;
        return *spare;
    }
    const Ref<Object> obj = TakeEffect(kArrowEffect);
    if (obj) Place(*obj, UnitRoot());
    // The rows hold pointers to these entries, so the container has to be one that, like a deque,
    // leaves its elements in place when it grows at the end. An entry without an object is stored
    // too and still fills its place in a row.
    return arrows_.emplace_back(guid_effect_info{true, obj, guidepool.add(obj)});
}

}  // namespace game
