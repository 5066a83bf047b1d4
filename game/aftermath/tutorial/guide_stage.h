#pragma once

#include <map>
#include <memory>
#include <optional>

#include "game/battle/battle_constants.h"
#include "game/shell/engine_names.h"

namespace game {

class BattleAnimalPlayer;
struct battle_item;
struct t_preguide;

/// One scripted object of the running step.
struct guid_step_info {
    /// An item that has not been taken.
    bool IsItemOnField() const;

    int type = 0;                            ///< A `guide_prop`.
    WorldPoint point;                        ///< Where it was placed.
    Ref<Object> obj;                         ///< Of an item or a mark.
    std::shared_ptr<BattleAnimalPlayer> pt;  ///< Of a robot.
    std::shared_ptr<battle_item> item;
};

/// The items, robots, ground marks and boss that a step of the tutorial puts on the field.
class GuideStage {
public:
    /// Places the step's `t_preguide` rows.
    void Set(int step);
    /// Parks the robots and removes the marks and the boss. Items stay where they lie.
    void Clear();
    /// Forgets everything, and takes only the marks off the field.
    void RemoveMarks();
    /// Between child steps: the robots' hits count from zero again.
    void ForgetHits();

    /// By `t_preguide` id; null when the step has no such object.
    const guid_step_info* Find(int id) const;
    /// The same, but absence is a mistake in the tables and is logged.
    const guid_step_info* Require(int id) const;
    BattleAnimalPlayer* RequireRobot(int id) const;

private:
    std::optional<guid_step_info> Create(const t_preguide& row) const;
    std::shared_ptr<BattleAnimalPlayer> FreeRobot() const;

    std::map<int, guid_step_info> current_guide_equips;
};

}  // namespace game
