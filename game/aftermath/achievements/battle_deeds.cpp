// Goals that advance the moment the local player does something.

#include <algorithm>

#include "game/aftermath/achievements/battle_achieve.h"
#include "game/aftermath/achievements/goal_kinds.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

using namespace goal_kind;

/// The `param2` of goals about one release: what it must strike.
enum Target { kPlayers = 1, kEffects = 2 };
/// The `param3` that asks for kills where hits would do.
constexpr int kMustKill = 1;

// Each handler below asks this before it touches a goal, so offline battles advance nothing.
bool IsCounting() { return BattlePlayers::settings.is_online; }

}  // namespace

// Goals that sum up kills pass 1 to the Add functions for each victim, while streak goals pass 1
// to the Set functions, as a state that is reached and not a sum. Nothing here checks that the
// killer is the local player, so the caller has to.
void BattleAchieve::OnlyBattleKillRelation(const BattleAnimalPlayer& killer,
                                           const BattleAnimalPlayer& victim) {
    if (!IsCounting()) return;
    const battle_player& own = killer.player;
    const battle_player& other = victim.player;

    for (const Goal* goal : OpenAchievements(kKills)) AddBattleAchieveNumber(goal->id, 1);
    for (const Goal* goal : TasksOf(kKills)) AddBattleTaskNumber(goal->id, 1);
    for (const Goal* goal : DailiesOf(kKills)) AddDailyTask(goal->id, 1);
    for (const Goal* goal : OpenAchievements(kStreak)) {
        // With a param1 of 3, a streak of 2 does nothing, and 3 or more sets the goal to 1.
        if (own.lsha >= goal->param1) SetBattleAchieve(goal->id, 1);
    }
    for (const Goal* goal : TasksOf(kStreak)) {
        if (own.lsha >= goal->param1) SetBattleTask(goal->id, 1);
    }
    for (const Goal* goal : TasksOf(kKillsFromSex)) {
        // A floor and not a match: a param1 of 0 admits every victim whose sex is 0 or more, a
        // param1 of 1 only those from 1 up. The achievements below compare for equality instead.
        if (other.sex >= goal->param1) AddBattleTaskNumber(goal->id, 1);
    }
    for (const Goal* goal : OpenAchievements(kRoleKillsSex)) {
        if (goal->param1 == own.role_id && goal->param2 == other.sex) AddBattleAchieveNumber(goal->id, 1);
    }
    for (const Goal* goal : OpenAchievements(kAirborneKills)) {
        if (other.is_jf) AddBattleAchieveNumber(goal->id, 1);
    }
    for (const Goal* goal : OpenAchievements(kRoleKillsRole)) {
        if (goal->param1 == own.role_id && goal->param2 == other.role_id) AddBattleAchieveNumber(goal->id, 1);
    }
}

// The count serves two kinds in different ways. With a count of 3, a one-release goal whose param4
// is 3 is set to 1, while an interception goal grows by 3.
void BattleAchieve::OnlyBattleSkillRelationForSkill(int skill_id, int other_skill_id, int count) {
    if (!IsCounting()) return;
    // For effects param3 holds the id of the skill that was struck; for players the same field
    // chooses between kills and hits.
    const auto applies = [&](const Goal& goal) {
        return goal.param2 == kEffects && goal.param1 == skill_id && goal.param3 == other_skill_id;
    };
    for (const Goal* goal : OpenAchievements(kOneRelease)) {
        if (applies(*goal) && count >= goal->param4) SetBattleAchieve(goal->id, 1);
    }
    for (const Goal* goal : OpenAchievements(kInterceptions)) {
        if (applies(*goal)) AddBattleAchieveNumber(goal->id, count);
    }
}

// The map has one entry for each target struck, and a value of 0 counts as a kill. Three entries
// with the values 0, 40 and 0 give 3 struck and 2 killed, so a param4 of 3 is met by hits but not
// when kills are demanded.
void BattleAchieve::OnlyBattleSkillRelationForMan(int skill_id, const std::map<std::string, int>& hits) {
    if (!IsCounting()) return;
    const auto struck = std::ssize(hits);
    const auto killed = std::ranges::count_if(hits, [](const auto& hit) { return hit.second == 0; });

    for (const Goal* goal : OpenAchievements(kOneRelease)) {
        if (goal->param2 != kPlayers || goal->param1 != skill_id) continue;
        if ((goal->param3 == kMustKill ? killed : struck) >= goal->param4) SetBattleAchieve(goal->id, 1);
    }
    // The goals below are for kills made by a release that lands after its owner has died.
    if (!BattlePlayers::me || !BattlePlayers::me->is_die) return;
    for (const Goal* goal : OpenAchievements(kKillsWhileDead)) {
        // Adds one for the release and not for each victim: 3 killed against a param1 of 2 still
        // adds 1.
        if (killed >= goal->param1) AddBattleAchieveNumber(goal->id, 1);
    }
}

void BattleAchieve::AttackXueRen() {
    if (!IsCounting()) return;
    for (const Goal* goal : OpenAchievements(kSnowmanHits)) AddBattleAchieveNumber(goal->id, 1);
}

void BattleAchieve::BattleBuffer(int buff_id) {
    const t_battle_buff* buff = Config::get_t_battle_buff(buff_id);
    if (!IsCounting() || !BattlePlayers::me || !buff) return;
    const std::map<int, int>& kills_by_buff = BattlePlayers::me->achieveRecords.bufferKill;
    const auto kills = kills_by_buff.find(buff_id);
    // A buff without an entry has no kills to its name, so no goal can gain from it.
    if (kills == kills_by_buff.end()) return;

    for (const Goal* goal : OpenAchievements(kKillsUnderBuff)) {
        // A goal names an attribute and not a buff, so different buffs that carry the same
        // attribute can serve it, each with its own kill count.
        for (const pattr& attr : buff->attr) {
            if (attr.param1 == goal->param1 && kills->second >= goal->param2)
                AddBattleAchieveNumber(goal->id, 1);
        }
    }
}

// Takes whatever unit it is given; that it is the local player's is up to the caller.
void BattleAchieve::BattleRoleLevelCheck(const BattleAnimalPlayer& unit) {
    if (!IsCounting()) return;
    for (const Goal* goal : TasksOf(kBattleLevel)) {
        if (unit.player.level >= goal->param1) SetBattleTask(goal->id, 1);
    }
}

}  // namespace game
