#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"
#include "game/data/tables/reward.h"
#include "game/data/tables/table_source.h"

namespace game {

/// What achievements, level tasks and daily quests share: a count to reach, and conditions on what counts.
struct Goal {
    /// The `dtype` of goals that are counted in battle and reported by the client when it ends.
    static constexpr int kCountedInBattle = 2;

    int id = 0;
    std::string desc;
    int dtype = 0;
    int target_num = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
    int param4 = 0;
};

struct t_achievement : Goal {
    std::string name;
    int pre = 0;      ///< The achievement it follows; 0 or less starts a chain.
    int type_id = 0;  ///< The kind of progress counted.
    int point = 0;
    int max_star = 0;
    int star = 0;
    std::string icon;
    std::optional<int> next_achieve_id;
};

/// An achievement level.
struct tdic_achievement_reward {
    int id = 0;
    int level_up_point = 0;  ///< Points from the level below.
    int total_point = 0;     ///< Points from nothing.
    std::vector<Rds> rewards;
};

/// A level task.
struct t_task : Goal {
    int level = 0;
    int type = 0;  ///< The kind of progress counted.
    std::vector<Rds> rewards;
};

/// A daily quest.
struct t_daily : Goal {
    std::string name;
    int type = 0;  ///< The kind of progress counted.
    std::vector<Rds> rewards;
};

/// Achievements, level tasks and daily quests.
class GoalTables {
public:
    using AchievementList = std::vector<const t_achievement*>;

    static OrderedMap<int, t_achievement> t_achievements;
    static OrderedMap<int, AchievementList> t_achieve_types;
    static OrderedMap<int, AchievementList> t_achieve_trees;  ///< Chains, by the id of their first member.
    static OrderedMap<int, std::vector<AchievementList>> t_achieve_type_ids;  ///< Chains, by kind.
    static OrderedMap<int, tdic_achievement_reward> t_achievement_reward;
    static int max_achieve_level;
    static OrderedMap<int, t_task> t_tasks;
    static OrderedMap<int, std::vector<const t_task*>> t_task_types;
    static OrderedMap<int, t_daily> t_dailys;
    static OrderedMap<int, std::vector<const t_daily*>> t_daily_types;

    static const t_achievement* get_t_achievement(int id);
    static const tdic_achievement_reward* get_t_achievement_reward(int id);
    static const t_task* get_t_task(int id);
    static const t_daily* get_t_daily(int id);

protected:
    static void parse_t_achievement(const TableSource& source);
    static void parse_t_achievement_reward(const TableSource& source);
    static void parse_t_task(const TableSource& source);
    static void parse_t_daily(const TableSource& source);
};

}  // namespace game
