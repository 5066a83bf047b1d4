#pragma once

#include "game/data/self.h"

namespace game {

/// The side of the task screen that works while no such screen is open.
class LevelTask {
public:
    /// How many daily tasks and activity rewards can be claimed.
    static int GetDailyTaskCompleteNumber() { return self::check_task_daily_num(); }
};

}  // namespace game
