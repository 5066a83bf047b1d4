/*
 * Looks up the goals of one kind in GoalTables, for achievements, tasks and dailies alike.
 */
#include "game/battle/goal_kinds.h"

namespace game {
namespace {

// A kind without goals gives an empty span, so callers can loop unchecked. The span owns nothing
// and is valid while the table's list stays unchanged.
template <class Entry>
std::span<const Entry> ListOf(const OrderedMap<int, std::vector<Entry>>& lists, int kind) {
    const std::vector<Entry>* list = lists.Find(kind);
    return list ? std::span<const Entry>(*list) : std::span<const Entry>();
}

}  // namespace

std::span<const GoalTables::AchievementList> ChainsOf(int kind) {
    return ListOf(GoalTables::t_achieve_type_ids, kind);
}

std::span<const t_task* const> TasksOf(int kind) { return ListOf(GoalTables::t_task_types, kind); }

std::span<const t_daily* const> DailiesOf(int kind) { return ListOf(GoalTables::t_daily_types, kind); }

}  // namespace game
