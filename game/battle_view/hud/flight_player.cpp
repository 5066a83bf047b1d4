#include "game/battle_view/hud/flight_player.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/battle/battle_operation.h"

namespace game {
namespace {

constexpr float kFlashSeconds = 0.5f;

std::string_view TemplateOf(FlightIcon type) {
    switch (type) {
        case FlightIcon::kOrb:
            return "movePoint";
        case FlightIcon::kSpark:
            return "movePoint1";
        case FlightIcon::kTalent:
            return "movePoint2";
        case FlightIcon::kFlash:
            break;
    }
    return "item_effect";
}

float Between(float a, float b) { return engine::Random::Range(std::min(a, b), std::max(a, b)); }

Vec3 ControlPoint(const FlightPlayer::Flight& flight) {
    const Vec2 a = flight.from - flight.detour;
    const Vec2 b = flight.to + flight.detour;
    return {Between(a.x, b.x), Between(a.y, b.y), 0};
}

}  // namespace

void FlightPlayer::Fly(const Flight& flight, std::function<void()> landed) {
    effect_path entry{.total_t = flight.seconds, .task = std::move(landed)};
    for (int i = 0; i < flight.count; ++i) {
        entry.ms_path.push_back({Vec3(flight.from, 0), ControlPoint(flight), ControlPoint(flight),
                                 Vec3(flight.to, 0), get_type_obj(flight.icon, flight.from)});
    }
    paths.push_back(std::move(entry));
}

void FlightPlayer::Flash(Vec2 point) { delays.push_back({get_type_obj(FlightIcon::kFlash, point)}); }

void FlightPlayer::Animation() {
    // Taken out first: a landing may start something new.
    for (effect_path& flight : std::exchange(paths, {})) {
        if (Advance(flight)) {
            paths.push_back(std::move(flight));
        } else if (flight.task) {
            flight.task();
        }
    }

    for (delay_unit& flash : delays) {
        if (flash.r_time >= kFlashSeconds) remove_type_obj(*flash.icon);
        flash.r_time += engine::Time::real_delta();
    }
    std::erase_if(delays, [](const delay_unit& flash) { return !flash.icon->active(); });
}

bool FlightPlayer::Advance(effect_path& flight) {
    const bool flying = flight.cur_t < flight.total_t;
    for (const single_path& path : flight.ms_path) {
        path.icon->SetLocalPosition(flying ? BattleOperation::BezierCurve(path.st_p, path.mid_p1, path.mid_p2,
                                                                          path.ed_p,
                                                                          flight.cur_t / flight.total_t)
                                           : path.ed_p);
        if (!flying) remove_type_obj(*path.icon);
    }
    flight.cur_t += engine::Time::real_delta();
    return flying;
}

Vec2 FlightPlayer::HudPoint(const Object& widget, Vec2 local) const {
    return effect_panel_->PointToLocal(widget.PointToWorld(Vec3(local, 0)));
}

Object& FlightPlayer::get_type_obj(FlightIcon type, Vec2 point) {
    std::vector<Ref<Object>>& pool = resource_pools[type];
    const auto idle = std::ranges::find_if(pool, [](const Ref<Object>& icon) { return !icon->active(); });
    Object& icon = idle != pool.end()
                       ? **idle
                       : *pool.emplace_back(effect_panel_->Child(TemplateOf(type)).Clone(effect_panel_));
    icon.SetLocalPosition(Vec3(point, 0));
    icon.SetActive(true);
    return icon;
}

}  // namespace game
