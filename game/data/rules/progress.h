#pragma once

#include "game/data/rules/possessions.h"

namespace game::rules {

/// The three families of progress counters.
enum class GoalFamily { kAchievement, kTask, kDaily };

/// Kinds of progress that the lobby counts or derives; battles count many more.
enum ProgressType : int {
    kProgressRolesOwned = 1,
    kProgressAccountLevel = 2,
    kProgressRoleLevel = 3,
    kProgressSingleBattle = 30,
    kProgressBestCup = 35,
    kProgressRoleLevelUp = 36,
    kProgressCupRise = 37,
    kProgressFriend = 42,
    kProgressShare = 43,
    kProgressTeamBattle = 130,
    kProgressHorn = 140,
    kProgressOfflineBattle = 230,
};

/// Adds to one goal's counter, up to its target. Unknown and claimed goals and tasks above the player's level
/// are skipped, and with `battle_only` so are goals that battles do not count.
void AddProgress(kez::player_t& player, GoalFamily family, int id, int num, bool battle_only);
/// Adds to every goal of the family that counts this kind of progress.
void AddProgressOfType(kez::player_t& player, GoalFamily family, int type, int num);
/// The same for all three families.
void AddProgressOfType(kez::player_t& player, int type, int num);

int StoredProgress(const kez::player_t& player, GoalFamily family, int id);
void DropProgress(kez::player_t& player, GoalFamily family, int id);

/// The stored count, or for some kinds a figure derived from the player's roles, level or cup.
int AchievementProgress(const kez::player_t& player, const Roles& roles, int id);
/// Drops the counter, marks the achievement claimed and adds its points.
void ClaimAchievement(kez::player_t& player, int id);

}  // namespace game::rules
