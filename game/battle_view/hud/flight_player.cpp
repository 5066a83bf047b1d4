/*
 * Plays small icons along Bézier curves or holds them in place for a time, then hides them for
 * reuse. Callers take an icon from a pool by type, place it, and queue it with AddPath or
 * AddDelay. Animation then advances everything queued by one frame, frees the icons that are done
 * and runs the task of each path that has ended. Icons are positioned in the space of the effect
 * layer, to which HudPoint converts.
 */
#include "game/battle_view/hud/flight_player.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/battle/battle_operation.h"
#include "game/battle_view/models/bobjpool.h"

namespace game {
namespace {

constexpr double kFlashSeconds = 0.5;
/// Every flight passes above the widgets that it crosses.
constexpr float kFlightDepth = 2;

// The bounds may come in either order, as a flight can go left or right, up or down.
float Between(float a, float b) { return engine::Random::Range(std::min(a, b), std::max(a, b)); }

// The curve's parameter is the share of time gone: 0.25 seconds into a flight of 0.5 gives 0.5.
Vec3 PointAt(const single_path& path, float elapsed) {
    return BattleOperation::BezierCurve(path.st_p, path.mid_p1, path.mid_p2, path.ed_p,
                                        elapsed / path.total_t);
}

}  // namespace

FlightPlayer::FlightPlayer(Object& layer, bobjpool& pool)
    : effect_panel_(layer),
      pool_(pool),
      effect_obj_(layer.Child("movePoint")),
      effect_skill_obj_(layer.Child("movePoint1")),
      effect_explode_obj_(layer.Child("item_effect")),
      effect_ability_obj_(layer.Child("movePoint2")) {}

const Object& FlightPlayer::TemplateOf(FlightIcon type) const {
    switch (type) {
        case FlightIcon::kOrb:
            return *effect_obj_;
        case FlightIcon::kSpark:
            return *effect_skill_obj_;
        case FlightIcon::kFlash:
            return *effect_explode_obj_;
        case FlightIcon::kTalent:
            break;
    }
    // Reached by kTalent through its break.
    return *effect_ability_obj_;
}

// An icon with state 0 is free and is taken before a new one is cloned. A reused icon still has
// the position of its last flight, so the caller places it. The pool is a map, whose entries stay
// where they are as others are added, so the reference and the pointers kept in paths remain
// valid.
resource_info& FlightPlayer::get_type_obj(FlightIcon type) {
    const int type_id = static_cast<int>(type);
    std::map<int, resource_info>& pool = resource_pools[type_id];
    const auto free = std::ranges::find_if(pool, [](const auto& entry) { return entry.second.state == 0; });
    if (free != pool.end()) {
        resource_info& icon = free->second;
        icon.state = 1;
        pool_.set_localScale(icon.objid, Vec3(1));
        icon.obj->SetActive(true);
        return icon;
    }

    // The clone becomes a child of the effect layer, so its local position is a point in that
    // layer.
    Object& clone = TemplateOf(type).Clone(effect_panel_);
    const int id = pool_.add(clone);
    pool_.set_localPosition(id, {});
    pool_.set_localScale(id, Vec3(1));
    resource_info& icon = pool[id] = {.objid = id, .obj = clone, .state = 1, .typeid_ = type_id};
    clone.SetActive(true);
    return icon;
}

// The object is kept for the next request of its type, not destroyed.
void FlightPlayer::remove_type_obj(resource_info& icon) {
    icon.state = 0;
    icon.obj->SetActive(false);
}

int FlightPlayer::AddDelay(resource_info& icon, double time) {
    // Delays and paths draw their keys from one counter because they share r_time; separate
    // counters would let two of them run on one clock.
    const int key = pos_t_.length++;
    pos_t_.delays[key] = {.time = time, .obj = &icon};
    pos_t_.r_time[key] = 0;
    return key;
}

// A single path is timed by r_time under its key, a multiple one by the cur_t of each of its
// flights. The task is optional and runs once all have landed.
int FlightPlayer::AddPath(effect_path path, std::optional<task_unit> task) {
    const int key = pos_t_.length++;
    pos_t_.paths[key] = std::move(path);
    pos_t_.r_time[key] = 0;
    if (task) pos_t_.funcs[key] = std::move(*task);
    return key;
}

void FlightPlayer::DrawControlPoints(single_path& path, Vec2 x_between, Vec2 y_between) {
    // Each coordinate is drawn on its own, so two flights between the same points take different
    // curves.
    path.mid_p1.x = Between(x_between.x, x_between.y);
    path.mid_p2.x = Between(x_between.x, x_between.y);
    path.mid_p1.y = Between(y_between.x, y_between.y);
    path.mid_p2.y = Between(y_between.x, y_between.y);
    path.mid_p1.z = path.mid_p2.z = kFlightDepth;
}

void FlightPlayer::PlayLightForSkill(const Object& widget) {
    resource_info& flash = get_type_obj(FlightIcon::kFlash);
    Place(flash, HudPoint(widget));
    AddDelay(flash, kFlashSeconds);
}

Vec3 FlightPlayer::HudPoint(const Object& widget, Vec2 local) const {
    // World space is the common ground between the widget's own space and the layer's.
    return effect_panel_->PointToLocal(widget.PointToWorld(Vec3(local, 0)));
}

void FlightPlayer::Place(const resource_info& icon, const Vec3& point) const {
    pool_.set_localPosition(icon.objid, point);
}

void FlightPlayer::Complete(int key) {
    // The task is passed to its own function, so that it can read the values stored with it.
    if (const auto task = pos_t_.funcs.find(key); task != pos_t_.funcs.end() && task->second.execute)
        task->second.execute(task->second);
}

void FlightPlayer::Animation() {
    if (pos_t_.length == 0) return;
    // Real time, however fast the battle is catching up.
    const float dt = engine::Time::real_delta();

    // Ended keys are collected and erased after the loop, since erasing the current entry would
    // break the iteration.
    std::vector<int> ended;
    for (auto& [key, entry] : pos_t_.paths) {
        if (!entry.isMulti) {
            single_path& flight = entry.s_path;
            float& clock = pos_t_.r_time[key];
            // The icon is drawn before the clock moves, so the first frame shows the start. At
            // 0.25 seconds a frame, a flight of 0.5 is drawn at 0 and 0.25 and lands on the third
            // frame.
            if (clock < flight.total_t) {
                Place(*flight.dt, PointAt(flight, clock));
                clock += dt;
                continue;
            }
            Place(*flight.dt, flight.ed_p);
            // The icon is free before the task runs, so a task that asks for one of the same type
            // may get it back.
            remove_type_obj(*flight.dt);
            Complete(key);
            ended.push_back(key);
            continue;
        }

        bool moving = false;
        // Going from the back makes erasing simple: erase returns the flight behind the erased
        // one, which has been dealt with, and the next decrement leads to one that has not.
        for (auto flight = entry.ms_path.end(); flight != entry.ms_path.begin();) {
            --flight;
            if (flight->cur_t < flight->total_t) {
                Place(*flight->dt, PointAt(*flight, flight->cur_t));
                flight->cur_t += dt;
                moving = true;
            } else {
                Place(*flight->dt, flight->ed_p);
                remove_type_obj(*flight->dt);
                flight = entry.ms_path.erase(flight);
            }
        }
        // Nothing moved, so the last flights were removed in this very frame and the task is due.
        // An empty list ends here on its first frame.
        if (!moving) {
            Complete(key);
            ended.push_back(key);
        }
    }
    for (const int key : ended) pos_t_.paths.erase(key);

    ended.clear();
    for (auto& [key, delay] : pos_t_.delays) {
        float& clock = pos_t_.r_time[key];
        if (delay.time > static_cast<double>(clock)) {
            clock += dt;
            continue;
        }
        // The delay's own function runs while its icon is still shown and taken, so it cannot be
        // handed the same icon.
        if (delay.fe) delay.fe();
        remove_type_obj(*delay.obj);
        ended.push_back(key);
    }
    for (const int key : ended) pos_t_.delays.erase(key);
}

}  // namespace game
