#pragma once

#include <deque>
#include <memory>

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// Announces who knocked out whom, one report at a time.
class KillFeed {
public:
    explicit KillFeed(BattlePanel& hud);

    /// Lays the report out for the kind of battle, and forgets those that wait.
    void Reset();
    /// `re_bp` has knocked out `bp`, and is on a streak of `lsha`.
    void show_kill(BattleAnimal& bp, BattleAnimal& re_bp, int lsha);
    /// Each frame.
    void Update();
    /// Has the report's pictures and letters drawn for each player it may name, so that the frame of a
    /// knock-out need not draw them.
    void Prepare();

private:
    struct kill_message_unit {
        std::shared_ptr<const BattleAnimal> bp;
        std::shared_ptr<const BattleAnimal> re_bp;
        Portrait bp_avatar;  ///< As they were at the kill: a player may take a robot's place meanwhile.
        Portrait re_bp_avatar;
        int lsha = 0;
        double cur_time = 0;  ///< Real seconds on screen.
    };

    void add_kill_queue(BattleAnimal& bp, BattleAnimal& re_bp, int lsha);
    void Fade();
    void kill_message_queue();
    void show_kill1(const kill_message_unit& kill);

    BattlePanel& hud_;
    Ref<Object> kill_report_;
    // Where the template puts the names and the portraits, to which each report returns.
    Vec3 killer_name_place_, victim_name_place_;
    Vec2 killer_face_place_, victim_face_place_;
    std::deque<kill_message_unit> kill_message_queue_;
    double kill_show_time_ = 0;
};

}  // namespace game
