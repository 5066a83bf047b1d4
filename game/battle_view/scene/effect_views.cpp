/*
 * Shows launched effects as pooled objects and moves them along recorded samples. Add places the
 * object and starts its track, AppendSamples adds a point for each frame of the world, and Move
 * replays the track on real time. The ground position comes from the samples, while the height
 * comes from a curve fixed at launch. Remove and Clear hand the objects back through
 * ReleaseEffect.
 */
#include "game/battle_view/scene/effect_views.h"

#include "engine/core/time.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/data/self.h"
#include "game/data/tables/skill_tables.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"

namespace game {
namespace {

constexpr float kGroundBurstHeight = 0.1f;
constexpr float kBurstSeconds = 1.8f;

/// A height of the effect's row, in the scene: a larger launcher throws from higher up.
float HeightOf(const battle_effect& be, int height) {
    return static_cast<float>(be.re_bp->get_scale() * height / kWorldUnitsPerSceneUnit);
}

Ref<Object> Show(const battle_effect& be, const std::string& name, float height) {
    const Ref<Object> effect = TakeEffect(name, self::eff_quatity == 0);
    if (effect) {
        Place(*effect, UnitRoot(), ScenePoint(be.position(), height), YawOf(be.effect.r),
              static_cast<float>(be.scale()));
    }
    return effect;
}

}  // namespace

void EffectViews::Add(const battle_effect& be, const std::string& name) {
    const Ref<Object> effect = Show(be, name, HeightOf(be, be.row.fx_hight));
    if (!effect) return;
    // The track begins with one sample, so the object rests where Show put it until AppendSamples
    // brings a second.
    View& view = views_[be.effect.tid] = {.obj = effect};
    // Kinds beyond kLob get no curve, and Move then keeps them at height 0.
    if (be.row.type <= effect_kind::kLob) view.flight = FlightOf(be);
    view.track.Restart({be.position(), be.pt()});
}

EffectViews::Curve EffectViews::FlightOf(const battle_effect& be) {
    const EffectState& state = be.effect;
    const Vec3 start = ScenePoint({state.sx, state.sy});
    // The curve ends on the ground, len away from the start along the heading r. Its inner control
    // points lie above the middle and the three-quarter mark of that line.
    const Vec3 end = ScenePoint(BattleOperation::add_distance2(state.sx, state.sy, state.r, state.len));
    const auto above = [&](float share, int height) {
        return engine::Lerp(start, end, share) + engine::kUp * HeightOf(be, height);
    };
    return {above(0, be.row.fx_hight), above(0.5f, be.row.fx_hight1), above(0.75f, be.row.fx_hight2), end};
}

void EffectViews::Remove(int tid) {
    if (const auto node = views_.extract(tid)) ReleaseEffect(node.mapped().obj);
}

void EffectViews::Clear() {
    for (const Ref<Object>& effect : objects()) ReleaseEffect(effect);
    views_.clear();
}

void EffectViews::Burst(const battle_effect& be, const std::string& name, bool in_the_air) const {
    const auto view = views_.find(be.effect.tid);
    // Without a view there is no height to read, so the burst falls back to the ground.
    const bool is_aloft = in_the_air && view != views_.end() && view->second.obj;
    const float height = is_aloft ? view->second.obj->local_position().y : kGroundBurstHeight;
    // Zero from in_view means that the point is in view; anything else skips the burst before an
    // object is taken for it.
    if (LuaHelper::GetMapManager()->in_view(ScenePoint(be.position(), height)) != 0) return;
    ReleaseEffect(Show(be, name, height), kBurstSeconds);
}

void EffectViews::AppendSamples() {
    for (const battle_effect* be : BattlePlayers::effects_list) {
        const auto view = views_.find(be->effect.tid);
        // Effects launched in a fast-forward are in the list but have no view, and are passed
        // over.
        if (view != views_.end()) view->second.track.Append({be->position(), be->pt()});
    }
}

void EffectViews::Move() {
    for (auto& [tid, view] : views_) {
        // Real time is used because Advance applies the catch-up pace itself; scaled time would
        // apply it twice.
        const auto moment = view.track.Advance(engine::Time::real_delta());
        if (!moment || !view.obj) continue;
        view.obj->SetLocalPosition(moment->Position([&curve = view.flight](float pt) {
            // Only the curve's height is used. Control heights of 1, 2, 1 and 0 give 0.125 + 0.75
            // + 0.375 = 1.25 at half way.
            return curve ? BattleOperation::CubicBezierCurve((*curve)[0], (*curve)[1], (*curve)[2],
                                                             (*curve)[3], pt)
                               .y
                         : 0;
        }));
    }
}

std::vector<Ref<Object>> EffectViews::objects() const {
    std::vector<Ref<Object>> found;
    for (const auto& [tid, view] : views_) {
        if (view.obj) found.push_back(view.obj);
    }
    return found;
}

}  // namespace game
