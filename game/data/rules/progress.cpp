/*
 * Keeps the progress counters of three goal families, each a pair of parallel id and count lists
 * in the player record. Progress comes in for one goal or for a whole type, and both ways pass
 * through `OpenGoal`, which turns away goals already claimed. A claim drops the counter and puts
 * the id on the family's claimed list, so later progress cannot start the counter again. Some
 * achievements have no use for a counter, as their figure is worked out from the player and the
 * roles when asked for.
 */
#include "game/data/rules/progress.h"

#include "game/data/rules/counter_list.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/records/role.pb.h"

namespace game::rules {
namespace {

using enum GoalFamily;

constexpr int kAnySex = 2;
constexpr int kAnyColor = 0;

CounterList Counters(kez::player_t& player, GoalFamily family) {
    if (family == kAchievement) return {player.mutable_achieve_id(), player.mutable_achieve_num()};
    if (family == kTask) return {player.mutable_task_id(), player.mutable_task_num()};
    return {player.mutable_daily_id(), player.mutable_daily_num()};
}

/// The goal's row while the player can still work on it; null otherwise.
const Goal* OpenGoal(const kez::player_t& player, GoalFamily family, int id) {
    if (family == kAchievement)
        return Contains(player.achieve_reward(), id) ? nullptr : Config::get_t_achievement(id);
    if (family == kDaily) return Contains(player.daily_reward(), id) ? nullptr : Config::get_t_daily(id);
    // Tasks alone have a level to reach: a player at level 4 gathers nothing for a task of level
    // 5, and what was done before level 5 is not added later.
    const t_task* task = Config::get_t_task(id);
    return task && player.level() >= task->level && !Contains(player.task_reward(), id) ? task : nullptr;
}

// `kAnySex` and `kAnyColor` each switch off one test, so sex 1 with color 0 counts the roles of
// sex 1 in every color. A role whose template has no table row is not counted.
int CountRoles(const Roles& roles, int sex, int color) {
    return static_cast<int>(std::ranges::count_if(roles, [&](const auto& role) {
        const t_role* row = Config::get_t_role(role->template_id());
        return row && (sex == kAnySex || sex == row->sex) && (color == kAnyColor || color == row->color);
    }));
}

}  // namespace

void AddProgress(kez::player_t& player, GoalFamily family, int id, int num, bool battle_only) {
    const Goal* goal = OpenGoal(player, family, id);
    if (!goal || (battle_only && goal->dtype != Goal::kCountedInBattle)) return;
    int& count = Counters(player, family)[id];
    // The sum is made in 64 bits so that a large `num` cannot overflow before the cap applies.
    // With a target of 10, a count of 8 plus 5 is stored as 10.
    count = static_cast<int>(std::min<std::int64_t>(goal->target_num, std::int64_t{count} + num));
}

void AddProgressOfType(kez::player_t& player, GoalFamily family, int type, int num) {
    // Generic because the three type indexes hold different row types, each of which converts to
    // `Goal`. A null list means that no goal of the family counts this type.
    const auto add_to = [&](const auto* goals) {
        if (!goals) return;
        for (const Goal* goal : *goals) AddProgress(player, family, goal->id, num, false);
    };
    if (family == kAchievement) add_to(Config::t_achieve_types.Find(type));
    if (family == kTask) add_to(Config::t_task_types.Find(type));
    if (family == kDaily) add_to(Config::t_daily_types.Find(type));
}

void AddProgressOfType(kez::player_t& player, int type, int num) {
    for (const GoalFamily family : {kAchievement, kTask, kDaily})
        AddProgressOfType(player, family, type, num);
}

int StoredProgress(const kez::player_t& player, GoalFamily family, int id) {
    if (family == kAchievement) return CountOf(player.achieve_id(), player.achieve_num(), id);
    if (family == kTask) return CountOf(player.task_id(), player.task_num(), id);
    return CountOf(player.daily_id(), player.daily_num(), id);
}

void DropProgress(kez::player_t& player, GoalFamily family, int id) {
    // A level task goes whole; an achievement or a daily quest loses its first entry only.
    CounterList counters = Counters(player, family);
    if (family == kTask) {
        counters.Remove(id);
    } else {
        counters.RemoveFirst(id);
    }
}

// `param1` changes its meaning with the kind: the sex to count, the template of a role, or the cup
// to reach. The best cup gives only 1 or 0: with `max_cup` 500, a `param1` of 400 gives 1.
int AchievementProgress(const kez::player_t& player, const Roles& roles, int id) {
    const t_achievement* row = Config::get_t_achievement(id);
    if (!row) return 0;
    switch (row->type_id) {
        case kProgressRolesOwned:
            return CountRoles(roles, row->param1, row->param2);
        case kProgressAccountLevel:
            return player.level();
        case kProgressRoleLevel: {
            const auto role = FindRoleOfTemplate(roles, row->param1);
            return role ? role->level() : 0;
        }
        case kProgressBestCup:
            return player.max_cup() >= row->param1 ? 1 : 0;
        default:
            return StoredProgress(player, kAchievement, id);
    }
}

// Tests neither the progress nor an earlier claim, so the caller must: a second call for the same
// id would add its points again. An id without a row is still marked, but earns no points.
void ClaimAchievement(kez::player_t& player, int id) {
    DropProgress(player, kAchievement, id);
    player.add_achieve_reward(id);
    if (const t_achievement* row = Config::get_t_achievement(id)) {
        player.set_achieve_point(player.achieve_point() + row->point);
    }
}

}  // namespace game::rules
