/*
 * Tells which rewards can be claimed and records the claims. Each sort of claim has its own id
 * list in the player record, which the tests read and the mark functions extend. The mark
 * functions neither test nor hand out the rewards, so the caller tests first and grants
 * separately. Daily quests also feed `daily_point`, against which the activity rewards are
 * measured.
 */
#include "game/data/rules/task_claims.h"

#include <algorithm>

#include "game/data/rules/progress.h"
#include "game/data/tables/config.h"
#include "game/net/proto/records/player.pb.h"

namespace game::rules {
namespace {

using enum GoalFamily;

}  // namespace

bool IsLevelRewardClaimable(const kez::player_t& player, int level) {
    const t_exp* row = Config::get_t_exp(level);
    // A level whose row has no rewards is never claimable, so it does not show as waiting with
    // nothing to give.
    return row && player.level() >= level && !row->rewards.empty() && !Contains(player.level_reward(), level);
}

// The player's level is not looked at here; `IsLevelClaimable` tests it before it comes to the
// tasks.
bool IsTaskClaimable(const kez::player_t& player, const t_task& task) {
    return !Contains(player.task_reward(), task.id) &&
           StoredProgress(player, kTask, task.id) >= task.target_num;
}

bool IsLevelClaimable(const kez::player_t& player, int level) {
    const t_exp* row = Config::get_t_exp(level);
    if (!row || player.level() < level) return false;
    if (IsLevelRewardClaimable(player, level)) return true;
    return std::ranges::any_of(row->tasks, [&](int id) {
        const t_task* task = Config::get_t_task(id);
        return task && IsTaskClaimable(player, *task);
    });
}

// Counts levels, not rewards: a level with its own reward and two finished tasks open adds 1.
int ClaimableLevelCount(const kez::player_t& player) {
    int count = 0;
    for (int level = 1; level <= Config::max_level; ++level) count += IsLevelClaimable(player, level) ? 1 : 0;
    return count;
}

int FirstClaimableLevel(const kez::player_t& player) {
    for (int level = 1; level <= Config::max_level; ++level) {
        if (IsLevelClaimable(player, level)) return level;
    }
    // Levels are searched from 1, which leaves 0 free to mean none.
    return 0;
}

bool IsDailyClaimable(const kez::player_t& player, const t_daily& daily) {
    return !Contains(player.daily_reward(), daily.id) &&
           StoredProgress(player, kDaily, daily.id) >= std::max(0, daily.target_num);
}

bool IsActivityRewardClaimable(const kez::player_t& player, const tdic_daily_reward& reward) {
    // Points are compared and not spent: 60 points open each unclaimed reward that asks for 60 or
    // less.
    return !Contains(player.daily_get_id(), reward.id) && std::max(0, player.daily_point()) >= reward.point;
}

int ClaimableDailyCount(const kez::player_t& player) {
    int count = 0;
    for (const auto& [id, daily] : Config::t_dailys) count += IsDailyClaimable(player, daily) ? 1 : 0;
    for (const auto& [id, reward] : Config::t_daily_reward)
        count += IsActivityRewardClaimable(player, reward) ? 1 : 0;
    return count;
}

void MarkLevelRewardClaimed(kez::player_t& player, int level) { player.add_level_reward(level); }

void MarkTaskClaimed(kez::player_t& player, int id) {
    DropProgress(player, kTask, id);
    // With the counter gone, this entry is what keeps the task closed, both to `IsTaskClaimable`
    // and to `AddProgress`.
    player.add_task_reward(id);
}

void MarkDailyClaimed(kez::player_t& player, const t_daily& daily) {
    DropProgress(player, kDaily, daily.id);
    player.add_daily_reward(daily.id);
    // `AddResource` has no case for the activity resource, so the quest's points are booked here
    // and not by granting its rewards.
    player.set_daily_point(player.daily_point() + ActivityPointsOf(daily));
}

void MarkActivityRewardClaimed(kez::player_t& player, int id) { player.add_daily_get_id(id); }

int ActivityPointsOf(const t_daily& daily) {
    int points = 0;
    for (const Rds& reward : daily.rewards) {
        // Several matching rewards add up, so 10 and 5 give 15; rewards of other kinds are passed
        // over.
        if (reward.type == kRewardResource && reward.value1 == kResourceActivity) points += reward.value2;
    }
    return points;
}

}  // namespace game::rules
