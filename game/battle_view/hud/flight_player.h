#pragma once

#include <functional>
#include <map>
#include <vector>

#include "game/shell/engine_names.h"

namespace game {

class bobjpool;

/// The icon types, numbered as the play list and the pools number them.
enum class FlightIcon { kOrb = 1, kSpark, kFlash, kTalent };

/// One pooled icon, which is moved and scaled through its id in the display's widget pool.
struct resource_info {
    int objid = -1;
    Ref<Object> obj;  ///< Its own transform, too.
    int state = 0;    ///< 1 in use, 0 free.
    int typeid_ = 0;  ///< A `FlightIcon`.
};

/// One icon's flight along a cubic curve, in the effect layer's space.
struct single_path {
    Vec3 st_p;
    Vec3 ed_p;
    Vec3 mid_p1;
    Vec3 mid_p2;
    float cur_t = 0;  ///< Seconds flown; a single flight keeps its time in the play list's clock instead.
    float total_t = 0;
    resource_info* dt = nullptr;
};

struct effect_path {
    bool isMulti = false;
    single_path s_path;
    /// Land one by one and end the entry together.
    std::vector<single_path> ms_path;
};

/// An icon that shows in place until its time is up.
struct delay_unit {
    double time = 0;
    resource_info* obj = nullptr;
    Action fe;  ///< Runs before the release.
};

/// What an entry does once it has ended; `s` and `t` are for its own use.
struct task_unit {
    double s = 0;
    double t = 0;
    std::function<void(task_unit&)> execute;
};

/// Every running entry by key. Keys count up from 0 and are never used twice; a key's clock and task are left
/// behind when its entry ends.
struct effect_play_list {
    int length = 0;  ///< The next key.
    std::map<int, delay_unit> delays;
    std::map<int, effect_path> paths;
    std::map<int, float> r_time;  ///< Seconds since the entry was registered.
    std::map<int, task_unit> funcs;
};

/// Plays the icons that fly across the display, in real time and side by side, and reuses them afterwards.
/// Points are in the effect layer's space, which counts from the screen's bottom left.
class FlightPlayer {
public:
    /// The layer's children are the icons' templates.
    FlightPlayer(Object& layer, bobjpool& pool);

    /// A free icon of that type, in use now, at scale 1 and shown; a reused one stands where it was left.
    resource_info& get_type_obj(FlightIcon type);
    /// Hides the icon, which is free for the next use.
    static void remove_type_obj(resource_info& icon);
    /// One frame of every entry.
    void Animation();

    // Registration: each takes the next key and starts its clock.

    /// The icon, placed and shown already, is released after `time` seconds.
    int AddDelay(resource_info& icon, double time);
    int AddPath(effect_path path, std::optional<task_unit> task = std::nullopt);
    /// Draws the curve's control points: both x in one interval, both y in another, from the engine's
    /// generator, never the battle's.
    static void DrawControlPoints(single_path& path, Vec2 x_between, Vec2 y_between);

    /// A flash over a button whose skill is ready again.
    void PlayLightForSkill(const Object& widget);
    /// The origin of another widget in the layer's space, plus a point of the widget's own space.
    Vec3 HudPoint(const Object& widget, Vec2 local = {}) const;

    /// Places the icon through the widget pool.
    void Place(const resource_info& icon, const Vec3& point) const;

    effect_play_list pos_t_;

private:
    /// Runs the entry's task, when it has one.
    void Complete(int key);
    const Object& TemplateOf(FlightIcon type) const;

    Ref<Object> effect_panel_;
    bobjpool& pool_;
    // The icons' templates, by type.
    Ref<Object> effect_obj_;
    Ref<Object> effect_skill_obj_;
    Ref<Object> effect_explode_obj_;
    Ref<Object> effect_ability_obj_;
    /// Type, then widget-pool id, which is also the order in which the icons were made.
    std::map<int, std::map<int, resource_info>> resource_pools;
};

}  // namespace game
