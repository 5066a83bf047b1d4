#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_constants.h"

namespace game {

class BattleAnimal;
struct t_skill_effect;
struct tdic_reward;

/// The `follow_guid` of a mark that no hit has put on a unit.
inline constexpr char kFollowNobody[] = "0";

/// The simulated state of an effect; it travels as `msg_battle_effect`.
struct EffectState {
#include "game/battle/declare_fields.inc"

#include "game/battle/effect_fields.inc"

#include "game/battle/end_fields.inc"

    bool operator==(const EffectState&) const = default;
};

/// A live projectile, area or mark.
struct battle_effect {
    EffectState effect;
    const t_skill_effect& row;
    /// The launcher; kept alive here when a human takes over a robot's seat.
    std::shared_ptr<BattleAnimal> re_bp;

    // Achievement tallies, filled for the local player's effects only.
    std::map<int, int> destroyEffects;       ///< Skill id to the number of its effects intercepted.
    std::map<std::string, int> effect_hums;  ///< Player guid to 1 when hit, 0 when killed.

    WorldPoint position() const { return {effect.x, effect.y}; }
    bool is_flying() const;
    bool is_basic() const;    ///< Part of a basic attack.
    bool is_local() const;    ///< Launched by the signed-in player.
    bool is_counted() const;  ///< Launched by a player whose deeds count towards goals.
    /// The share of its flight that it has covered: 1 without a length, 0 when it does not fly.
    double pt() const;

    // The row's getters for this launcher and charge.
    int range() const;
    int range_param() const;
    double scale() const;

    /// The name of a look of this effect: `plain`, or `variant` of the fashion that its thrower wears.
    const std::string& Styled(const std::string& plain, std::string tdic_reward::*variant) const;
    /// Starts the effect of row `id` from here, as part of the same release.
    void Spawn(int id, WorldPoint target, const std::string& follow_guid = kFollowNobody) const;
};

}  // namespace game
