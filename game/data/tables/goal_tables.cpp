/*
 * Loads achievements, achievement levels, level tasks and daily quests, and builds the indexes
 * that group them by kind of progress. Achievements take two passes: the first stores the rows,
 * the second follows their `pre` links to build chains and then links each kept chain forwards.
 * The indexes hold pointers into the main maps, so a parse clears a map and its indexes together
 * and relies on stored rows staying where they are. The four parse functions do not depend on one
 * another.
 */
#include "game/data/tables/goal_tables.h"

#include <set>

#include "game/data/tables/table.h"

namespace game {
namespace {

/// The achievement of `row` and its predecessors, the first of them first.
GoalTables::AchievementList ChainEndingAt(const Row& row) {
    // Has to match the place of `pre` in the column list of `parse_t_achievement`, counted from 0
    // with each `Skip` taking a place.
    constexpr int kPreColumn = 6;
    // Needs the whole table stored first: this looks up the row's own achievement, and the loop
    // below may reach one from any other row.
    GoalTables::AchievementList chain = {GoalTables::get_t_achievement(row.Int(0))};
    while (chain.back()->pre > 0) {
        const t_achievement* previous = GoalTables::get_t_achievement(chain.back()->pre);
        // The fault is put on the row where the walk began, which need not be the one with the bad
        // link. If 5 follows 3 and 3 follows a missing 9, the walk from 5 blames the row of 5 and
        // names 9.
        if (!previous)
            row.Fail(kPreColumn, "its chain leads to the missing id " + std::to_string(chain.back()->pre));
        // A chain without repeats cannot outgrow the table. With 3 achievements stored, a chain of
        // 3 that still has a predecessor must be coming back to one it already holds, and would
        // otherwise grow for ever.
        if (chain.size() == GoalTables::t_achievements.size()) row.Fail(kPreColumn, "its chain loops");
        chain.push_back(previous);
    }
    // The walk went from the row back to the start, so the list is turned round to put the start
    // in front.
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
    constexpr Columns columns{&t_achievement::id,
                              Skip{},
                              Translated(&t_achievement::name),
                              Skip{},
                              Translated(&t_achievement::desc),
                              &t_achievement::dtype,
                              &t_achievement::pre,
                              &t_achievement::target_num,
                              &t_achievement::type_id,
                              &t_achievement::param1,
                              &t_achievement::param2,
                              &t_achievement::param3,
                              &t_achievement::param4,
                              &t_achievement::point,
                              &t_achievement::max_star,
                              &t_achievement::star,
                              &t_achievement::icon};
    // The three indexes go with the map, since their pointers would otherwise outlive the rows
    // they refer to.
    t_achievements.Clear();
    t_achieve_types.Clear();
    t_achieve_trees.Clear();
    t_achieve_type_ids.Clear();

    const Table table(source, "t_achievement");
    for (const Row& row : table) {
        t_achievement& achievement = row.AddTo(t_achievements);
        row.Read(achievement, columns);
        // Filed under the achievement's own kind, in table order. This has to follow `Read`, which
        // fills `type_id`.
        t_achieve_types[achievement.type_id].push_back(&achievement);
    }

    // Of the chains that share a first achievement, the earliest of the longest is kept.
    for (const Row& row : table) {
        // A second pass, because a row may follow an achievement that stands further down the
        // table.
        AchievementList chain = ChainEndingAt(row);
        AchievementList& kept = t_achieve_trees[chain.front()->id];
        // If 2 follows 1 and 3 follows 2, the rows yield {1}, {1, 2} and {1, 2, 3}, all filed
        // under 1, and the last one stays. The strict comparison lets the earlier of two equally
        // long chains stand; a new slot is empty, so the first chain always enters.
        if (chain.size() > kept.size()) kept = std::move(chain);
    }
    for (const auto& [first_id, chain] : t_achieve_trees) {
        // The whole chain is filed under the kind of its first member, even if later members have
        // another.
        t_achieve_type_ids[chain.front()->type_id].push_back(chain);
        // For the chain 1, 2, 3 this sets the next id of 1 to 2 and of 2 to 3, while 3 keeps none.
        // An achievement on a branch that lost to a longer chain gets no next id from that branch.
        // The write goes through the map because the chain holds pointers to const.
        for (std::size_t i = 1; i < chain.size(); ++i)
            t_achievements[chain[i - 1]->id].next_achieve_id = chain[i]->id;
    }
}

void GoalTables::parse_t_achievement_reward(const TableSource& source) {
    constexpr Columns columns{&tdic_achievement_reward::id, &tdic_achievement_reward::level_up_point,
                              Rewards(&tdic_achievement_reward::rewards, 3, Keep::kPositive)};
    t_achievement_reward.Clear();
    // Reset so that a reload with fewer levels cannot keep the old maximum; it stays 0 for an
    // empty table.
    max_achieve_level = 0;
    for (const Row& row : Table(source, "t_achievement_reward")) {
        tdic_achievement_reward& level = row.ReplaceIn(t_achievement_reward);
        row.Read(level, columns);
        max_achieve_level = std::max(max_achieve_level, level.id);
    }

    // Totals are summed by ascending id after all rows are in, so the order of rows in the table
    // does not matter. Levels 1, 2 and 3 that need 10, 20 and 30 points get totals of 10, 30 and
    // 60.
    std::set<int> ascending_ids;
    for (const auto& [id, level] : t_achievement_reward) ascending_ids.insert(id);
    int total = 0;
    for (const int id : ascending_ids) {
        total += t_achievement_reward[id].level_up_point;
        t_achievement_reward[id].total_point = total;
    }
}

void GoalTables::parse_t_task(const TableSource& source) {
    constexpr Columns columns{&t_task::id,     Skip{},          Translated(&t_task::desc),
                              &t_task::level,  &t_task::dtype,  &t_task::target_num,
                              &t_task::type,   &t_task::param1, &t_task::param2,
                              &t_task::param3, &t_task::param4, Rewards(&t_task::rewards, 2, Keep::kNonZero)};
    t_tasks.Clear();
    t_task_types.Clear();
    for (const Row& row : Table(source, "t_task")) {
        t_task& task = row.AddTo(t_tasks);
        row.Read(task, columns);
        // `type` comes from `Read`, so the task can only be grouped after it.
        t_task_types[task.type].push_back(&task);
    }
}

void GoalTables::parse_t_daily(const TableSource& source) {
    constexpr Columns columns{&t_daily::id,
                              Skip{},
                              Translated(&t_daily::name),
                              Skip{},
                              Translated(&t_daily::desc),
                              &t_daily::dtype,
                              &t_daily::target_num,
                              &t_daily::type,
                              &t_daily::param1,
                              &t_daily::param2,
                              &t_daily::param3,
                              &t_daily::param4,
                              Rewards(&t_daily::rewards, 3, Keep::kNonZero)};
    t_dailys.Clear();
    t_daily_types.Clear();
    for (const Row& row : Table(source, "t_daily")) {
        t_daily& daily = row.AddTo(t_dailys);
        row.Read(daily, columns);
        // Quests of one kind keep their table order, as the tasks above do.
        t_daily_types[daily.type].push_back(&daily);
    }
}

}  // namespace game
