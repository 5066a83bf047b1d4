#pragma once

#include <string>
#include <vector>

#include "game/battle/battle_constants.h"

// The simulated state of units, as plain data. A field added here also belongs in the snapshot's
// messages and in TypeTransform. Positions are world units, headings whole degrees from +x towards +y, times
// frames.

namespace game {

struct t_penguin;

enum class unit_type { Monster = 0, Player = 1, Boss = 2 };

struct battle_unit {
    std::string name;
    unit_type type = unit_type::Monster;
    int role_level = 0;
    int camp = 0;
    bool is_xueren = false;  ///< In snowman form.
    std::string guid;        ///< Decimal text.
    int role_id = 0;

    int x = 0;
    int y = 0;
    int r = 0;     ///< Walking heading.
    int r_py = 0;  ///< Offset from `r` of the wall slide in progress.
    bool is_move = false;

    // The running release of a skill.
    int re_tid = 0;    ///< Counts releases; their effects carry the value.
    int re_state = 0;  ///< A `release_phase`.
    int re_id = 0;
    int re_level = 0;
    int re_time = 0;  ///< Milliseconds into the phase.
    int re_x = 0;
    int re_y = 0;
    int re_r = 0;

    std::vector<int> save_re_id;    ///< Skills released since the last revival...
    std::vector<int> save_re_zhen;  ///< ...and the frame at which each one's cooldown began.

    // The running knock-back jump, from (jf_sx, jf_sy) to (jf_xx, jf_yy).
    bool is_jf = false;
    int jf_sx = 0;
    int jf_sy = 0;
    int jf_xx = 0;
    int jf_yy = 0;
    int jf_speed = 0;
    int jf_r = 0;

    std::vector<int> bhit_tids;  ///< The last releases whose projectiles hit this unit.
    int death_time = 0;
    int rtime = 0;    ///< Frame of the last basic attack.
    int attackr = 0;  ///< Aiming heading.
    int hp = 0;
    std::vector<int> buffs;
    std::vector<int> buffs_time;  ///< The frame at which each buff ends.

    int is_ai = 0;  ///< 0 for a human, the level of a robot, the row id of a creature.
    int eyeRange = 0;
    int ai_state = 0;
    int nextPoint_x = 0;
    int nextPoint_y = 0;
    int totalZhen = 0;  ///< Frames left in `ai_state`.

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
    int sex = 0;  ///< 0 male, 1 female.

    // Bonuses brought into the battle: four parallel lists.
    std::vector<int> attr_type;
    std::vector<int> attr_param1;
    std::vector<int> attr_param2;
    std::vector<int> attr_param3;

    int avatar = 0;
    int cup = 0;
    int toukuang = 0;  ///< Head frame.
    std::vector<int> fashion;
    int region_id = 0;
    int name_color = 0;

    int level = 0;
    int exp = 0;
    int score = 0;
    int score_level = 0;           ///< Body size.
    std::vector<int> lattr_value;  ///< Indexed by `kill_stack`.
    std::vector<int> talent_id;
    std::vector<int> talent_level;
    int talent_point = 0;

    int die = 0;   ///< Deaths.
    int sha = 0;   ///< Kills.
    int lsha = 0;  ///< Kill streak.
    int max_lsha = 0;

    int skill_id = 0;  ///< The picked-up skill, or 0.
    int skill_level = 0;
    int re_pre = 0;        ///< 1 while the throw is held.
    int re_pre_zhen = 0;   ///< Frames charged so far...
    int re_pre_zhen1 = 0;  ///< ...and at the last throw.

    int attack_state = 0;
    int attackZhen = 0;  ///< A robot's attack cadence.
    int birth_x = 0;     ///< A robot's home.
    int birth_y = 0;
    std::string attack_guid;

    int cost = 0;         ///< Energy.
    int xueren_zhen = 0;  ///< Frame at which the snowman form began.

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
    int boss_id = 0;
    int attack_state = 0;     ///< Step of the attack cycle, 0 for none.
    int attackZhen = 0;       ///< Frames until the next step.
    int boss_birth_time = 0;  ///< Frame of its last appearance.
    int skill_id = 0;
    int skill_level = 0;

    bool operator==(const battle_boss&) const = default;
};

struct battle_monster : battle_unit {
    int monster_id = 0;
    int birth_x = 0;  ///< Centre of its territory.
    int birth_y = 0;
    std::string attack_guid;  ///< The player it is after, or flees from.
    int skill_id = 0;
    int skill_level = 0;

    void SetHome(WorldPoint point) {
        birth_x = point.x;
        birth_y = point.y;
    }
    /// Fills the fields that follow from the creature's row.
    void TakeIdentity(const t_penguin& row);
    bool operator==(const battle_monster&) const = default;
};

}  // namespace game
