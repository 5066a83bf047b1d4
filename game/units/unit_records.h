#pragma once

#include <string>
#include <vector>

#include "game/battle/battle_constants.h"

// The simulated state of units, as plain data. Their fields are declared in the lists included below, from
// which TypeTransform is made too; a field added to a list also belongs in the snapshot's messages. Positions
// are world units, headings whole degrees from +x towards +y, times frames.

namespace game {

#include "game/battle/declare_fields.inc"

struct t_penguin;

enum class unit_type { Monster = 0, Player = 1, Boss = 2 };

struct battle_unit {
#include "game/units/unit_fields.inc"

    WorldPoint position() const { return {x, y}; }
    void SetPosition(WorldPoint point) {
        x = point.x;
        y = point.y;
    }
    void EnterAiState(int state, int frames = 0, WorldPoint goal = {}) {
        ai_state = state;
        totalZhen = frames;
        nextPoint_x = goal.x;
        nextPoint_y = goal.y;
    }
    WorldPoint ai_goal() const { return {nextPoint_x, nextPoint_y}; }
    bool operator==(const battle_unit&) const = default;
};

namespace release_phase {
enum : int { kIdle, kStarted, kWindUp, kDash, kRecovery };
}

/// The cooldown stamp of a skill that was never released.
inline constexpr int kNeverReleased = -999999;

struct battle_player : battle_unit {
#include "game/units/player_fields.inc"

    void SetHome(WorldPoint point) {
        birth_x = point.x;
        birth_y = point.y;
    }
    bool operator==(const battle_player&) const = default;
};

/// The boss's `ai_state`.
namespace boss_state {
enum : int { kAsleep, kSeeking, kFighting };
}

struct battle_boss : battle_unit {
#include "game/units/boss_fields.inc"

    bool operator==(const battle_boss&) const = default;
};

struct battle_monster : battle_unit {
#include "game/units/monster_fields.inc"

    void SetHome(WorldPoint point) {
        birth_x = point.x;
        birth_y = point.y;
    }
    /// Fills the fields that follow from the creature's row.
    void TakeIdentity(const t_penguin& row);
    bool operator==(const battle_monster&) const = default;
};

#include "game/battle/end_fields.inc"

}  // namespace game
