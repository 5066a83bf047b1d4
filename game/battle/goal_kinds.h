#pragma once

#include <span>
#include <vector>

#include "game/data/tables/goal_tables.h"

namespace game {

/// The kinds of progress that battles count, and what each reads from its goal's parameters. The lobby's are
/// in `rules::ProgressType`.
namespace goal_kind {
enum : int {
    kKills = 5,
    kKillsInOneBattle = 6,  ///< At least param1.
    kStreak = 7,            ///< Of at least param1.
    kNoDeath = 8,
    kWins = 9,
    kBattleLevel = 10,  ///< At least param1.
    /// One release of skill param1. With param2 = 1 it hits (or, with param3 = 1, kills) param4 players; with
    /// param2 = 2 it stops param4 effects of skill param3.
    kOneRelease = 11,
    kNoSkill = 12,
    kOnlySkillKills = 13,
    kInterceptions = 14,  ///< With param2 = 2: effects of skill param3 that skill param1 stops.
    kSnowmanHits = 16,
    kKillsOfSex = 17,        ///< At least param2 of sex param1.
    kKillsOnlyOfSex = 18,    ///< The same, and none of the other sex.
    kRoleKillsRole = 19,     ///< As role param1, of role param2.
    kRoleKillsSex = 20,      ///< As role param1, of sex param2.
    kKillsOfOneVictim = 21,  ///< At least param1.
    kAirborneKills = 22,
    kKillsUnderBuff = 23,     ///< At least param2 during one buff of attribute param1.
    kLowHealthKills = 25,     ///< At least param2.
    kQuietKills = 26,         ///< At least param2.
    kDistinctVictims = 27,    ///< At least param1.
    kKillsWhileLeading = 28,  ///< At least param2.
    kWinSparingBoys = 29,
    kKillsWhileDead = 32,  ///< At least param1 with one release.
    kFirstPlace = 33,
    kKillsIntoGrass = 34,  ///< More than param1.
    kSingleScore = 38,     ///< At least param1.
    kKillsFromSex = 39,    ///< Of a sex numbered param1 or higher.
    kTeamScore = 138,      ///< At least param1.
};
}

// The goals of one kind that a battle tests.

std::span<const GoalTables::AchievementList> ChainsOf(int kind);
std::span<const t_task* const> TasksOf(int kind);
std::span<const t_daily* const> DailiesOf(int kind);

}  // namespace game
