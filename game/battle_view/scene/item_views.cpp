/*
 * Shows pick-ups as pooled containers and flies them about on the engine's scaled time. Add lays
 * an item down, Throw sends that same object along an arc to its place, and Remove either releases
 * it or turns it into a flight to the taker. ItemPos advances both kinds of flight and must run
 * every frame. A taken item leaves the tid map at once, so Find no longer sees it while it still
 * flies.
 */
#include "game/battle_view/scene/item_views.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/battle_view/scene/sample_track.h"
#include "game/data/tables/config.h"
#include "game/shell/resource_manager.h"

namespace game {
namespace {

using engine::kUp;
using engine::Time;

constexpr float kRestingHeight = 0.1f;
// A drop takes this long whatever its distance, because its speed is worked out from it.
constexpr float kDropSeconds = 0.7f;

constexpr float kTakingSeconds = 0.3f;
constexpr float kTakingPeakSeconds = 0.2f;
constexpr float kTakingSpeed = 3;
constexpr float kNearTaker = 0.1f;

float ScaleOf(const battle_item_base& item) {
    // A param of 1 gives scale 1 and 4 gives 1.75; from 9 upwards it stays at 3.
    return std::min(0.75f + static_cast<float>(item.param) * 0.25f, 3.0f);
}

}  // namespace

void ItemViews::InitGroundEffect() {
    for (const auto& [id, area] : Config::t_battle_refresh_items) {
        const Ref<Object> mark = TakeEffect("ItemMark");
        if (!mark) continue;
        Place(*mark, UnitRoot(), ScenePoint({area.pos_x, area.pos_y}, kRestingHeight));
        ItemMarksList.push_back(mark);
    }
}

void ItemViews::Add(const battle_item_base& item) {
    const t_battle_item* row = Config::get_t_battle_item(item.id);
    const Ref<Object> container = row ? TakeEffect(std::string(ResourceManager::kContainerEffect)) : nullptr;
    // An unknown id or a failed container leaves no entry, and later calls for that tid find an
    // empty object.
    if (!container) return;
    Place(*container, UnitRoot(), ScenePoint({item.x, item.y}, kRestingHeight), 0, ScaleOf(item));
    objects_[item.tid] = container;

    const Ref<Object> holder = container->Find("sub");
    // The look is optional: without a "sub" child or an effect the container still lies there. The
    // random yaw keeps items from all facing one way.
    if (const Ref<Object> look = holder ? TakeEffect(row->effect) : nullptr) {
        Place(*look, holder, {}, static_cast<float>(engine::Random::Range(0, 359)));
    }
}

void ItemViews::Throw(const battle_item_base& item, WorldPoint from) {
    const std::int64_t ll = BattleOperation::get_distance(from.x, from.y, item.x, item.y);
    // Seven scene units make a speed of 10 a second.
    const float speed = static_cast<float>(ll) / kWorldUnitsPerSceneUnit / kDropSeconds;
    item_speeds[item.tid] = {Find(item.tid), ScenePoint(from), ScenePoint({item.x, item.y}), ll, speed};
}

void ItemViews::Remove(const battle_item_base& item, const BattleAnimal* taker) {
    const Ref<Object> container = Find(item.tid);
    objects_.erase(item.tid);
    // Dropping the unfinished fall as well keeps two flights from moving the same object.
    item_speeds.erase(item.tid);
    if (!container || !taker) return ReleaseEffect(container);
    // The flight starts from the item's resting place, even if it was still falling. A reach value
    // of 50 gives a follow speed of 1.5.
    item_follows.push_back(
        {.obj = container,
         .at = ScenePoint({item.x, item.y}),
         .kind = item.id,
         .follow = taker->animal.guid,
         .follow_speed = static_cast<float>(taker->attr_value[slot::kPickUpReach]) / 100 + 1});
}

void ItemViews::Clear() {
    // Objects in item_speeds are the same ones as here, so they are not released a second time.
    for (const auto& [tid, container] : objects_) ReleaseEffect(container);
    for (const Taking& taking : item_follows) ReleaseEffect(taking.obj);
    for (const Ref<Object>& mark : ItemMarksList) {
        if (mark) mark->Destroy();
    }
    *this = {};
}

Ref<Object> ItemViews::Find(int tid) const {
    const auto found = objects_.find(tid);
    return found == objects_.end() ? nullptr : found->second;
}

void ItemViews::ItemPos(const Arrival& on_arrival) {
    for (auto drop = item_speeds.begin(); drop != item_speeds.end();) {
        drop = Fly(drop->second) ? item_speeds.erase(drop) : std::next(drop);
    }
    for (auto taking = item_follows.begin(); taking != item_follows.end();) {
        const bool is_over = Fly(*taking, on_arrival);
        if (is_over) ReleaseEffect(taking->obj);
        taking = is_over ? item_follows.erase(taking) : std::next(taking);
    }
}

bool ItemViews::Fly(Drop& drop) {
    if (!drop.obj) return true;
    const float left = glm::distance(drop.at, drop.landing);
    const double step = drop.speed * static_cast<double>(Time::delta());
    // This also ends a drop of no length, before a zero vector could be normalized.
    if (step >= left) {
        drop.obj->SetLocalPosition(drop.landing + kUp * kRestingHeight);
        return true;
    }
    drop.at += engine::Normalized(drop.landing - drop.at) * static_cast<float>(step);
    const float half = static_cast<float>(drop.ll) / kWorldUnitsPerSceneUnit * 0.5f;
    // The height climbs to half the distance at mid-flight and falls back, and is then squared:
    // over 4 scene units the item peaks at 4, and at 1 with a quarter left.
    const float height = half - std::abs(half - left);
    drop.obj->SetLocalPosition(drop.at + kUp * (height * height + kRestingHeight));
    return false;
}

bool ItemViews::Fly(Taking& taking, const Arrival& on_arrival) {
    // The taker is looked up by guid each time, as it may have left the world. The flight then
    // ends without an arrival.
    const BattleAnimal* taker = BattlePlayers::FindUnit(taking.follow);
    if (!taker || !taking.obj) return true;
    taking.follow_time += Time::delta();
    // Time decides the arrival, not distance, so a taker who outruns the item still gets its
    // effect.
    if (taking.follow_time >= kTakingSeconds) {
        if (const t_battle_item* row = Config::get_t_battle_item(taking.kind))
            on_arrival(*taker, row->geffect);
        return true;
    }

    const Vec3 way = ScenePoint(taker->animal.position()) - taking.at;
    const float step = Time::delta() * kTakingSpeed * taking.follow_speed;
    // Stopping within one step of the taker keeps a fast item from shooting past and swinging
    // back.
    if (glm::length(way) > std::max(kNearTaker, std::abs(step))) {
        taking.at += engine::Normalized(way) * step;
        // The rise is 0.5 at 0.1 seconds, 1 at 0.2 and back near 0.5 at the end; squared, that is
        // 0.25, 1 and 0.25.
        const float rise = 1 - std::abs(1 - taking.follow_time / kTakingPeakSeconds);
        taking.obj->SetLocalPosition(taking.at + kUp * (rise * rise + kRestingHeight));
    }
    return false;
}

}  // namespace game
