// How effects are made, moved and removed.

#include "engine/core/log.h"
#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

// Show multiplies this by the player's get_scale(): at scale 1.5 the camera shakes for effects
// nearer than 180000.
constexpr double kShakeReach = 120000;
constexpr float kShakeSeconds = 0.5f;

// A throw gets its range less re_ur. A lob ends at its target if that is nearer than its range:
// with a range of 9000, one aimed 7000 away gets 7000 and one aimed 12000 away gets 9000. Other
// types get 0.
int FlightLength(const EffectState& state, const t_skill_effect& row, const BattleAnimal& launcher) {
    if (row.type == effect_kind::kThrow) return row.get_range(launcher, state.pre_zhen) - state.re_ur;
    if (row.type != effect_kind::kLob) return 0;
    const auto distance =
        static_cast<int>(BattleOperation::get_distance(state.sx, state.sy, state.xx, state.yy));
    return std::min(distance, row.get_range(launcher, state.pre_zhen));
}

bool StartsAtTarget(const t_skill_effect& row) {
    return row.type == effect_kind::kCircle || (row.type <= effect_kind::kThrow && row.fx_speed == 0);
}

void Show(const battle_effect& be) {
    WorldView& view = BattlePlayers::view();
    if (!be.row.effect.empty()) view.AddEffect(be, be.Styled(be.row.effect, &t_fashion::model));

    const auto& me = BattlePlayers::me;
    if (be.row.is_zp != 1 || !me) return;
    const auto distance = BattleOperation::get_distance(be.effect.x, be.effect.y, me->player.x, me->player.y);
    if (static_cast<double>(distance) < me->get_scale() * kShakeReach) view.ShakeCamera(kShakeSeconds);
}

// Keeps the grid in step with the effect's position. Setting x and y alone would leave the grid
// holding the old place.
void MoveTo(EffectState& state, WorldPoint point) {
    state.x = point.x;
    state.y = point.y;
    BattleGrid::add(grid_type::et_effect, state.tid, state.x, state.y);
}

}  // namespace

// With no launcher or no row this logs and returns before taking a tid, so the numbers of later
// effects and items, which share the counter, do not shift.
void BattlePlayers::add_effect(int re_tid, int camp, int id, int x, int y, int xx, int yy, int r,
                               const std::string& re_guid, const std::string& follow_guid, int re_ur) {
    const BattleAnimal* launcher = FindUnit(re_guid);
    if (!launcher) return engine::Log::Info("no effect {}: its launcher {} has left", id, re_guid);
    const t_skill_effect* row = Config::get_t_skill_effect(id);
    if (!row) return engine::Log::Error("t_skill_effect == null: row {}", id);

    const bool is_mark = row->type == effect_kind::kMark;
    EffectState state{.tid = tid++,
                      .re_tid = re_tid,
                      .id = id,
                      .sx = x,
                      .sy = y,
                      .x = x,
                      .y = y,
                      .xx = xx,
                      .yy = yy,
                      .r = r,
                      .re_guid = re_guid,
                      .re_ur = is_mark ? 0 : re_ur,
                      .time = zhen,
                      .dd_time = zhen,
                      .pre_zhen = launcher->as_player() ? launcher->as_player()->player.re_pre_zhen1 : 0,
                      .camp = camp,
                      .follow_guid = is_mark ? follow_guid : ""};
    // Must precede the move of the start below: once sx and sy equal xx and yy, the distance of a
    // lob would come out as 0.
    state.len = FlightLength(state, *row, *launcher);
    if (StartsAtTarget(*row)) {
        state.sx = state.x = xx;
        state.sy = state.y = yy;
    }
    add_effect2(std::move(state));

    // The tables admit no cycle of companions.
    if (row->togather_effect >= 1) {
        // The companion gets the caller's x, y and re_ur, not the values adjusted above, and
        // derives its own start and length from its own row. If this effect took tid 40, the
        // companion takes 41.
        add_effect(re_tid, camp, row->togather_effect, x, y, xx, yy, r, re_guid, follow_guid, re_ur);
    }
}

void BattlePlayers::add_effect2(EffectState state) {
    const t_skill_effect* row = Config::get_t_skill_effect(state.id);
    BattleAnimal* launcher = FindUnit(state.re_guid);
    if (!row || !launcher) return;
    state.r = BattleOperation::checkr(state.r);

    // Copied first, because the next statement moves from state.
    const int key = state.tid;
    // An effect already stored under this tid is left as it is, and the new one is dropped with an
    // error.
    const auto [place, is_new] =
        effects.try_emplace(key, battle_effect{std::move(state), *row, launcher->shared_from_this()});
    if (!is_new) return engine::Log::Error("the effect {} is already in the battle", key);
    const battle_effect& be = place->second;
    // The new effect is not put into effects_list here, so a loop walking that list is
    // undisturbed. It joins when change_effect_list next runs, and do_effect does not move it
    // before then.
    effects_list_change = true;
    BattleGrid::add(grid_type::et_effect, key, be.effect.x, be.effect.y);
    if (!jiasu) Show(be);
}

void BattlePlayers::do_effect() {
    do_effect1();
    for (battle_effect* be : effects_list) {
        if (!be->is_flying()) continue;
        EffectState& state = be->effect;
        const int speed = be->row.get_fx_speed(*be->re_bp);
        MoveTo(state, BattleOperation::add_distance(state.x, state.y, state.r, speed, kFrameMs));
    }
}

void BattlePlayers::do_effect_follow() {
    for (battle_effect* be : effects_list) {
        if (be->row.type != effect_kind::kMark) continue;
        // When the bearer can no longer be found, the mark stays at its last position.
        if (const BattleAnimal* bearer = FindUnit(be->effect.follow_guid))
            MoveTo(be->effect, bearer->animal.position());
    }
}

// The tallies, the view and the list all use the effect, so the entry in effects goes last;
// erasing it earlier would leave effects_list with a dangling pointer. Do not call this from
// inside a loop over effects_list, since it erases from that list.
void BattlePlayers::del_effect(int effect_tid) {
    const auto found = effects.find(effect_tid);
    if (found == effects.end()) return;
    battle_effect& be = found->second;
    if (be.is_counted()) HandOverTallies(be);
    view().RemoveEffect(be);
    BattleGrid::del(grid_type::et_effect, effect_tid);
    std::erase(effects_list, &be);
    effects.erase(found);
}

void BattlePlayers::change_effect_list() {
    if (!effects_list_change) return;
    effects_list.clear();
    for (auto& [effect_tid, be] : effects) effects_list.push_back(&be);
    effects_list_change = false;
}

}  // namespace game
