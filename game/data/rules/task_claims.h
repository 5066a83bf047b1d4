#pragma once

#include "game/data/rules/possessions.h"

namespace game {
struct t_task;
struct t_daily;
struct tdic_daily_reward;
}  // namespace game

/// When level rewards, level tasks, daily quests and activity rewards can be claimed, and what claiming one
/// books beyond its rewards.
namespace game::rules {

/// A level reward not yet taken, or a task of that level finished and not yet claimed, at a level reached.
bool IsLevelClaimable(const kez::player_t& player, int level);
/// How many levels `IsLevelClaimable`.
int ClaimableLevelCount(const kez::player_t& player);
/// The first level `IsLevelClaimable`, or 0.
int FirstClaimableLevel(const kez::player_t& player);

bool IsLevelRewardClaimable(const kez::player_t& player, int level);
bool IsTaskClaimable(const kez::player_t& player, const t_task& task);
bool IsDailyClaimable(const kez::player_t& player, const t_daily& daily);
bool IsActivityRewardClaimable(const kez::player_t& player, const tdic_daily_reward& reward);
/// Daily quests and activity rewards that can be claimed.
int ClaimableDailyCount(const kez::player_t& player);

void MarkLevelRewardClaimed(kez::player_t& player, int level);
/// Drops the task's counter and marks it claimed.
void MarkTaskClaimed(kez::player_t& player, int id);
/// Drops the quest's counter, marks it claimed and adds the activity points that it earns.
void MarkDailyClaimed(kez::player_t& player, const t_daily& daily);
void MarkActivityRewardClaimed(kez::player_t& player, int id);

/// The activity points that a daily quest earns: those of its rewards in the resource of the activity bar.
int ActivityPointsOf(const t_daily& daily);

}  // namespace game::rules
