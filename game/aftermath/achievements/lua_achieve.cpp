/*
 * Queues a pop-up for each achievement whose stored number has reached its target. The functions
 * named for an event pick the kinds that it can advance and leave the rest to QueueReached, which
 * notes every id it queues in completeAchieve so that later checks pass over it. Ids completed in
 * battle join the same list through LoadFromClient, which has to come before TTypeChange if those
 * are not to be announced again.
 */
#include "game/aftermath/achievements/lua_achieve.h"

#include "engine/core/launch_resets.h"
#include "game/aftermath/achievements/battle_achieve.h"
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/data/tables/goal_tables.h"
#include "game/lobby/profile/achieve_animation.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("LuaAchieve", LuaAchieve::completeAchieve);

}  // namespace

void LuaAchieve::RoleAmountChange(bool delay) { QueueReached(rules::kProgressRolesOwned, delay); }

void LuaAchieve::AccountLevelUp() { QueueReached(rules::kProgressAccountLevel, /*delay=*/false); }

void LuaAchieve::RoleStarLevelUp() { QueueReached(rules::kProgressRoleLevel, /*delay=*/false); }

void LuaAchieve::TTypeChange() {
    QueueReached(rules::kProgressSingleBattle, /*delay=*/true);
    QueueReached(rules::kProgressTeamBattle, /*delay=*/true);
}

void LuaAchieve::LoadFromClient(const std::vector<int>& ids) {
    for (const int id : ids) {
        if (!rules::Contains(completeAchieve, id)) completeAchieve.push_back(id);
    }
}

bool LuaAchieve::IsFirstComplete(int id) {
    // The list knows only this sign-in; the claimed rewards cover what was finished before it.
    return !rules::Contains(completeAchieve, id) && !BattleAchieve::IsComplete(id);
}

void LuaAchieve::QueueReached(int kind, bool delay) {
    const GoalTables::AchievementList* rows = GoalTables::t_achieve_types.Find(kind);
    // A kind without any achievement has no list, and there is then nothing to check.
    if (!self::player || !rows) return;
    for (const t_achievement* row : *rows) {
        if (self::get_achieve_num(row->id) < row->target_num || !IsFirstComplete(row->id)) continue;
        AchieveAnimation::AddHallAchieve(row->id, delay);
        completeAchieve.push_back(row->id);
    }
}

}  // namespace game
