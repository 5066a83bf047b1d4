#pragma once

#include <functional>
#include <map>
#include <vector>

#include "game/shell/engine_names.h"

namespace game {

enum class FlightIcon { kOrb = 1, kSpark, kFlash, kTalent };

/// Plays the icons that fly across the display, in real time and side by side, and reuses them afterwards.
/// Points are in the effect layer's space, which counts from the screen's bottom left.
class FlightPlayer {
public:
    struct Flight {
        FlightIcon icon;
        Vec2 from;
        Vec2 to;
        float seconds = 0.5f;
        int count = 1;     ///< Each icon takes a curve of its own.
        float detour = 0;  ///< Widens the box between the ends, within which the curves wander.
    };

    /// The layer's children are the icons' templates.
    explicit FlightPlayer(Object& layer) : effect_panel_(layer) {}

    /// `landed` runs once, after the icons have arrived and gone.
    void Fly(const Flight& flight, std::function<void()> landed);
    /// Shows a flash for half a second.
    void Flash(Vec2 point);
    /// Flashes over a button whose skill is ready again.
    void PlayLightForSkill(const Object& widget) { Flash(HudPoint(widget)); }
    /// One frame.
    void Animation();

    /// Where a point of another widget lies in the layer.
    Vec2 HudPoint(const Object& widget, Vec2 local = {}) const;

private:
    /// One icon's cubic curve.
    struct single_path {
        Vec3 st_p;
        Vec3 mid_p1;
        Vec3 mid_p2;
        Vec3 ed_p;
        Ref<Object> icon;
    };

    struct effect_path {
        std::vector<single_path> ms_path;
        float total_t = 0;
        float cur_t = 0;
        std::function<void()> task;
    };

    struct delay_unit {
        Ref<Object> icon;
        float r_time = 0;  ///< How long it has shown.
    };

    /// Shows an idle icon of that type, or else a new one.
    Object& get_type_obj(FlightIcon type, Vec2 point);
    /// A hidden icon is an idle one.
    static void remove_type_obj(Object& icon) { icon.SetActive(false); }
    /// False once it has landed.
    static bool Advance(effect_path& flight);

    Ref<Object> effect_panel_;
    std::vector<effect_path> paths;
    std::vector<delay_unit> delays;
    std::map<FlightIcon, std::vector<Ref<Object>>> resource_pools;
};

}  // namespace game
