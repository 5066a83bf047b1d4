// The hit pass: which effects end in this frame, and whom they hit.

#include <cmath>

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr int kRingWidth = 10000;

bool IsTimed(const t_skill_effect& row) {
    using namespace effect_kind;
    return row.type == kCone || row.type == kRing || row.type == kCircle || row.type == kMark;
}

/// Such a throw ends at the first wall or unit it meets.
bool IsSolid(const t_skill_effect& row) { return row.type == effect_kind::kThrow && row.is_zaxs == 1; }

bool IsWithin(const EffectState& state, int x, int y, double distance) {
    return !BattleOperation::check_distance(x, y, state.x, state.y, distance);
}

bool EndsAtWall(const battle_effect& be) {
    if (!IsSolid(be.row) || BattleGrid::can_effect_move(be.effect.x, be.effect.y)) return false;
    BattlePlayers::Disappear(be, be.Styled(be.row.xiaoshi_effect1, &t_fashion::hit_effect), true);
    return true;
}

/// How near two throws meet: half of each one's reach, each halved in whole units as the world counts.
int MeetingReach(const battle_effect& other, const battle_effect& be) {
    return other.range_param() / 2 + be.range_param() / 2;
}

bool Intercepts(const battle_effect& other, const battle_effect& be) {
    return other.row.target_type == target_kind::kEnemiesAndThrows && other.row.type == effect_kind::kThrow &&
           other.effect.re_guid != be.effect.re_guid &&
           IsWithin(be.effect, other.effect.x, other.effect.y, MeetingReach(other, be));
}

bool EndsIntercepted(const battle_effect& be) {
    if (!be.is_basic()) return false;
    // Kept from call to call, as every throw looks every other frame. Nothing is read from it once the
    // throw has ended.
    static std::vector<int> near;
    BattleGrid::get_tids(grid_type::et_effect, be.effect.x, be.effect.y, 1, near);
    for (const int tid : near) {
        const auto found = BattlePlayers::effects.find(tid);
        if (found == BattlePlayers::effects.end() || !Intercepts(found->second, be)) continue;
        if (found->second.is_counted()) ++found->second.destroyEffects[be.row.skill_id];
        BattlePlayers::Disappear(be, be.Styled(be.row.xiaoshi_effect1, &t_fashion::down_effect), true);
        return true;
    }
    return false;
}

bool EndsOnLanding(const battle_effect& be) {
    const EffectState& state = be.effect;
    if (!be.is_flying() || IsWithin(state, state.sx, state.sy, state.len)) return false;
    BattlePlayers::Disappear(be, be.Styled(be.row.xiaoshi_effect, &t_fashion::down_effect), false);
    if (be.row.link_effect >= 1) be.Spawn(be.row.link_effect, be.position());
    if (be.row.link_effect1 >= 1) {
        be.Spawn(be.row.link_effect1, BattleOperation::add_distance2(state.x, state.y, state.r, state.len));
    }
    return true;
}

bool TouchesFan(const battle_effect& be, const BattleAnimal& unit, int radius) {
    return BattleOperation::IsCircleIntersectFan(unit.animal.x, unit.animal.y, static_cast<int>(unit.ur()),
                                                 be.effect.x, be.effect.y, be.effect.r, radius,
                                                 be.range_param());
}

/// The ring's outer edge grows to its full range over the time in which it hits.
bool TouchesRing(const battle_effect& be, const BattleAnimal& unit) {
    const float age = static_cast<float>(BattlePlayers::MsSince(be.effect.time));
    const float grown = be.row.sh_time > 0 ? age / static_cast<float>(be.row.sh_time) : 1;
    const int outer = BattleOperation::toInt(static_cast<double>(grown * static_cast<float>(be.range())));
    return TouchesFan(be, unit, outer) && !TouchesFan(be, unit, std::max(outer - kRingWidth, 0));
}

bool Touches(const battle_effect& be, const BattleAnimal& unit) {
    const WorldPoint at = unit.animal.position();
    switch (be.row.type) {
        case effect_kind::kThrow:
            return IsWithin(be.effect, at.x, at.y, unit.ur() + be.range_param() * 0.5);
        case effect_kind::kCone:
            return TouchesFan(be, unit, be.range());
        case effect_kind::kRing:
            return TouchesRing(be, unit);
        case effect_kind::kCircle:
            return IsWithin(be.effect, at.x, at.y, std::trunc(unit.ur()) + be.range_param());
        default:
            return false;
    }
}

bool IsTarget(const battle_effect& be, const battle_unit& unit) {
    const bool is_ally = unit.camp == be.effect.camp;
    switch (be.row.target_type) {
        case target_kind::kEnemies:
        case target_kind::kEnemiesAndThrows:
            // A friendly snowman can be knocked about too.
            return unit.guid != be.effect.re_guid && (!is_ally || unit.is_xueren);
        case target_kind::kAllies:
            return is_ally;
        default:
            return false;
    }
}

int SearchReach(const battle_effect& be) {
    if (be.row.type == effect_kind::kCone || be.row.type == effect_kind::kRing) return be.range();
    return be.row.type == effect_kind::kCircle ? be.range_param() : 1;
}

/// Hits one unit at most; the others wait for later frames. True when it hit.
bool HitFirstTarget(battle_effect& be) {
    if (be.row.target_type <= 0) return false;
    EffectState& state = be.effect;
    // Kept from call to call, as every effect looks every frame. Nothing is read from it once the hit is
    // dealt.
    static std::vector<BattleAnimal*> near;
    BattlePlayers::UnitsNear(state.x, state.y, SearchReach(be), near);
    for (BattleAnimal* unit : near) {
        const std::string& guid = unit->animal.guid;
        if (unit->is_die || !IsTarget(be, unit->animal) ||
            BattleOperation::table_has(state.hit_guids, guid) || !Touches(be, *unit)) {
            continue;
        }
        if (!IsSolid(be.row)) state.hit_guids.push_back(guid);
        using enum BattlePlayers::HitType;
        BattlePlayers::Attack(*unit, be, be.row.target_type == target_kind::kAllies ? kHeal : kHarm);
        return true;
    }
    return false;
}

void ForgetHitsWhenDue(battle_effect& be) {
    if (be.row.dd_type != 1 || BattlePlayers::MsSince(be.effect.dd_time) <= be.row.dd_jg) return;
    be.effect.dd_time = BattlePlayers::zhen;
    be.effect.hit_guids.clear();
}

/// One frame of one effect. False when it has ended.
bool Advance(battle_effect& be) {
    // These are tested in every second frame only, so a flight may overshoot by two steps.
    if (BattlePlayers::zhen % 2 == 0 && (EndsAtWall(be) || EndsIntercepted(be) || EndsOnLanding(be)))
        return false;

    const int age = BattlePlayers::MsSince(be.effect.time);
    const bool is_spent = IsTimed(be.row) && age > be.row.sh_time;
    if (is_spent && be.effect.state == 0) {
        be.effect.state = 1;
        if (be.row.link_effect >= 1) be.Spawn(be.row.link_effect, be.position());
    }
    if (IsTimed(be.row) && age > be.row.time) return false;

    ForgetHitsWhenDue(be);
    const bool has_hit = !is_spent && HitFirstTarget(be);
    return !(has_hit && IsSolid(be.row));
}

}  // namespace

void BattlePlayers::do_effect1() {
    // Effects made during the pass join the list after it; those that end stay, and can intercept, until
    // then.
    std::vector<int> ended;
    for (battle_effect* be : effects_list) {
        if (!Advance(*be)) ended.push_back(be->effect.tid);
    }
    for (const int effect_tid : ended) del_effect(effect_tid);
    change_effect_list();
}

}  // namespace game
