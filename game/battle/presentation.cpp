/*
 * Decides how units are shown: which animation plays and how fast, how opaque a unit is, and which
 * effects are left out while jiasu is set. action keeps a unit's current animation and pace in the
 * unit itself, and compares new requests with them to avoid restarting it.
 */
#include <cmath>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"

namespace game {
namespace {

bool IsAttackAction(const std::string& name) {
    return name == "attack01" || name == "attack01a" || name == "attack03" || name == "attack04";
}

/// Faster units step faster, and larger ones more slowly.
float StrideSpeed(const BattleAnimal& bp) {
    constexpr float kAnimatedSpeed = 30000;
    constexpr float kMaxStride = 3;
    const float stride = std::min(static_cast<float>(bp.attr->speed()) / kAnimatedSpeed, kMaxStride);
    // Size counts by half: a speed of 60000 gives a stride of 2, and a scale of 2 divides it by
    // 1.5, to about 1.33.
    return static_cast<float>(stride / (1 + (bp.get_scale() - 1) * 0.5));
}

}  // namespace

void BattlePlayers::action(BattleAnimal& bp, const std::string& name, std::optional<float> speed,
                           int layer_index) {
    constexpr float kSameSpeed = 0.001f;
    // Attacks leave bp.action alone, so repeating one plays it again.
    if (IsAttackAction(name)) return view().PlayAction(bp, layer_index == 0 ? 0 : 1, name, speed.value_or(1));

    const bool is_stride = name == "run" || name == "run02";
    const float pace = speed ? *speed : is_stride ? StrideSpeed(bp) : 1;
    if (name == bp.action) {
        // Only the plain run is asked for again, to change its speed.
        if (name != "run" || (!speed && std::abs(pace - bp.action_speed) < kSameSpeed)) return;
    }
    bp.action = name;
    bp.action_speed = pace;
    view().PlayAction(bp, 0, name, pace);
}

void BattlePlayers::CalcCao(const BattleAnimal& bp) {
    constexpr float kInCover = 0.5f;
    const bool is_covered = bp.cao > 0 || bp.attr->is_yinshen();
    // Without a local player, covered units are hidden outright; half opacity needs a `me` who can
    // see them.
    const bool is_seen = me ? BattleOperation::can_see(*me, &bp) : !is_covered;
    set_alpha(bp, !is_seen ? 0 : is_covered ? kInCover : 1);
}

void BattlePlayers::Disappear(const battle_effect& be, const std::string& name, bool in_the_air) {
    if (!jiasu && !name.empty()) view().Disappear(be, name, in_the_air);
}

void BattlePlayers::ShowNumber(BattleAnimal& bp, int number, FloatingText kind) {
    if (!jiasu) view().add_text(bp, std::to_string(number), kind);
}

}  // namespace game
