// Whom a throw or skill goes for when the player does not aim it.

#include <cmath>
#include <numbers>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"

namespace game {
namespace {

/// A throw charged for longer than this flies where the player faces.
constexpr int kMaxAidedChargeFrames = 10;

std::int64_t SquaredDistance(const BattleAnimal& a, const BattleAnimal& b) {
    return BattleOperation::get_distance2(a.animal.x, a.animal.y, b.animal.x, b.animal.y);
}

bool IsFairGame(const BattleAnimal& me, const BattleAnimal& other) {
    if (other.as_player() && other.animal.camp == me.animal.camp) return false;
    return BattleOperation::can_see(me, &other) && !other.is_die && !other.animal.is_xueren;
}

/// The earlier of two that are equally near.
template <class Units>
BattleAnimal* Nearest(const BattleAnimal& me, const Units& units, std::int64_t squared_range) {
    if (me.attr->is_hunluan() || me.attr->is_zhimang()) return nullptr;
    BattleAnimal* nearest = nullptr;
    for (const auto& other : units) {
        if (!IsFairGame(me, *other) || SquaredDistance(me, *other) > squared_range) continue;
        if (!nearest || SquaredDistance(me, *other) < SquaredDistance(me, *nearest)) nearest = other.get();
    }
    return nearest;
}

/// Players come before the boss, and the boss before penguins.
BattleAnimal* ChooseTarget(const BattleAnimal& me, std::int64_t range) {
    if (BattleAnimal* player = Nearest(me, BattlePlayers::players_list, range * range)) return player;
    BattleAnimal* boss = BattlePlayers::Boss.get();
    if (boss && SquaredDistance(me, *boss) <= range * range) return boss;
    return Nearest(me, BattlePlayers::penguin_list, range * range);
}

}  // namespace

find_player Battle::GetNear(int range) {
    const battle_player& me = BattlePlayers::me->player;
    BattleAnimal* target =
        me.re_pre_zhen > kMaxAidedChargeFrames ? nullptr : ChooseTarget(*BattlePlayers::me, range);
    if (!target) return {.r = me.r};
    const double radians = std::atan2(target->animal.y - me.y, target->animal.x - me.x);
    return {target, BattleOperation::toInt(radians * 180 / std::numbers::pi)};
}

}  // namespace game
