#include "game/data/tables/goal_tables.h"

#include <set>

#include "game/data/tables/table.h"

namespace game {
namespace {

void ReadParams(Goal& goal, const Row& row, int x) {
    goal.param1 = row.Int(x);
    goal.param2 = row.Int(x + 1);
    goal.param3 = row.Int(x + 2);
    goal.param4 = row.Int(x + 3);
}

/// The achievement of `row` and its predecessors, the first of them first.
GoalTables::AchievementList ChainEndingAt(const Row& row) {
    constexpr int kPreColumn = 6;
    GoalTables::AchievementList chain = {GoalTables::get_t_achievement(row.Int(0))};
    while (chain.back()->pre > 0) {
        const t_achievement* previous = GoalTables::get_t_achievement(chain.back()->pre);
        if (!previous)
            row.Fail(kPreColumn, "its chain leads to the missing id " + std::to_string(chain.back()->pre));
        if (chain.size() == GoalTables::t_achievements.size()) row.Fail(kPreColumn, "its chain loops");
        chain.push_back(previous);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace

OrderedMap<int, t_achievement> GoalTables::t_achievements;
OrderedMap<int, GoalTables::AchievementList> GoalTables::t_achieve_types;
OrderedMap<int, GoalTables::AchievementList> GoalTables::t_achieve_trees;
OrderedMap<int, std::vector<GoalTables::AchievementList>> GoalTables::t_achieve_type_ids;
OrderedMap<int, tdic_achievement_reward> GoalTables::t_achievement_reward;
int GoalTables::max_achieve_level = 0;
OrderedMap<int, t_task> GoalTables::t_tasks;
OrderedMap<int, std::vector<const t_task*>> GoalTables::t_task_types;
OrderedMap<int, t_daily> GoalTables::t_dailys;
OrderedMap<int, std::vector<const t_daily*>> GoalTables::t_daily_types;

const t_achievement* GoalTables::get_t_achievement(int id) { return t_achievements.Find(id); }
const tdic_achievement_reward* GoalTables::get_t_achievement_reward(int id) {
    return t_achievement_reward.Find(id);
}
const t_task* GoalTables::get_t_task(int id) { return t_tasks.Find(id); }
const t_daily* GoalTables::get_t_daily(int id) { return t_dailys.Find(id); }

void GoalTables::parse_t_achievement(const TableSource& source) {
    t_achievements.Clear();
    t_achieve_types.Clear();
    t_achieve_trees.Clear();
    t_achieve_type_ids.Clear();

    const Table table(source, "t_achievement");
    for (const Row& row : table) {
        t_achievement& achievement = row.AddTo(t_achievements);
        achievement.id = row.Int(0);
        achievement.name = row.Translated(2);
        achievement.desc = row.Translated(4);
        achievement.dtype = row.Int(5);
        achievement.pre = row.Int(6);
        achievement.target_num = row.Int(7);
        achievement.type_id = row.Int(8);
        ReadParams(achievement, row, 9);
        achievement.point = row.Int(13);
        achievement.max_star = row.Int(14);
        achievement.star = row.Int(15);
        achievement.icon = row.Text(16);
        t_achieve_types[achievement.type_id].push_back(&achievement);
    }

    // Of the chains that share a first achievement, the earliest of the longest is kept.
    for (const Row& row : table) {
        AchievementList chain = ChainEndingAt(row);
        AchievementList& kept = t_achieve_trees[chain.front()->id];
        if (chain.size() > kept.size()) kept = std::move(chain);
    }
    for (const auto& [first_id, chain] : t_achieve_trees) {
        t_achieve_type_ids[chain.front()->type_id].push_back(chain);
        for (std::size_t i = 1; i < chain.size(); ++i)
            t_achievements[chain[i - 1]->id].next_achieve_id = chain[i]->id;
    }
}

void GoalTables::parse_t_achievement_reward(const TableSource& source) {
    t_achievement_reward.Clear();
    max_achieve_level = 0;
    for (const Row& row : Table(source, "t_achievement_reward")) {
        tdic_achievement_reward& level = row.ReplaceIn(t_achievement_reward);
        level.id = row.Int(0);
        level.level_up_point = row.Int(1);
        level.rewards = row.Rewards(2, 3, Keep::kPositive);
        max_achieve_level = std::max(max_achieve_level, level.id);
    }

    std::set<int> ascending_ids;
    for (const auto& [id, level] : t_achievement_reward) ascending_ids.insert(id);
    int total = 0;
    for (const int id : ascending_ids) {
        total += t_achievement_reward[id].level_up_point;
        t_achievement_reward[id].total_point = total;
    }
}

void GoalTables::parse_t_task(const TableSource& source) {
    t_tasks.Clear();
    t_task_types.Clear();
    for (const Row& row : Table(source, "t_task")) {
        t_task& task = row.AddTo(t_tasks);
        task.id = row.Int(0);
        task.desc = row.Translated(2);
        task.level = row.Int(3);
        task.dtype = row.Int(4);
        task.target_num = row.Int(5);
        task.type = row.Int(6);
        ReadParams(task, row, 7);
        task.rewards = row.Rewards(11, 2, Keep::kNonZero);
        t_task_types[task.type].push_back(&task);
    }
}

void GoalTables::parse_t_daily(const TableSource& source) {
    t_dailys.Clear();
    t_daily_types.Clear();
    for (const Row& row : Table(source, "t_daily")) {
        t_daily& daily = row.AddTo(t_dailys);
        daily.id = row.Int(0);
        daily.name = row.Translated(2);
        daily.desc = row.Translated(4);
        daily.dtype = row.Int(5);
        daily.target_num = row.Int(6);
        daily.type = row.Int(7);
        ReadParams(daily, row, 8);
        daily.rewards = row.Rewards(12, 3, Keep::kNonZero);
        t_daily_types[daily.type].push_back(&daily);
    }
}

}  // namespace game
