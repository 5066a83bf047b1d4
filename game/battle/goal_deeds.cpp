// Goals that advance the moment the player does something.

#include <algorithm>

#include "game/battle/battle_players.h"
#include "game/battle/goal_kinds.h"
#include "game/battle/goal_tally.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

using namespace goal_kind;

/// The `param2` of goals about one release: what it must strike.
enum Target { kPlayers = 1, kEffects = 2 };
/// The `param3` that asks for kills where hits would do.
constexpr int kMustKill = 1;

bool IsCounting() { return BattlePlayers::settings.is_online; }

}  // namespace

// Drops the counts without calling on_achievement_.
void GoalTally::Init() {
    achievements.Clear();
    tasks.Clear();
    dailies.Clear();
}

// A chain whose links are all claimed adds nothing. With links 1, 2 and 3 and only 1 claimed, 2 is
// open. The list is a new one, so a claim made from on_achievement_ during a loop over it does not
// change that loop.
GoalTables::AchievementList GoalTally::OpenAchievements(int kind) const {
    GoalTables::AchievementList open;
    for (const auto& chain : ChainsOf(kind)) {
        const auto row = std::ranges::find_if_not(chain, is_claimed_, &Goal::id);
        if (row != chain.end()) open.push_back(*row);
    }
    return open;
}

// The count is written before the callback runs, so a listener that reads it sees the new value.
void GoalTally::AddAchievement(int id, int n) {
    achievements[id] += n;
    if (on_achievement_) on_achievement_(id);
}

// For goals that are simply met or not: meeting one again leaves the count at n, where
// AddAchievement would pile up.
void GoalTally::SetAchievement(int id, int n) {
    achievements[id] = n;
    if (on_achievement_) on_achievement_(id);
}

// The killer's lsha must already include this kill, since the streak goals compare it as it
// stands.
void GoalTally::OnlyBattleKillRelation(BattleAnimalPlayer& killer, BattleAnimalPlayer& victim) {
    if (!IsCounting()) return;
    const battle_player& own = killer.player;
    const battle_player& other = victim.player;

    for (const Goal* goal : OpenAchievements(kKills)) AddAchievement(goal->id, 1);
    for (const Goal* goal : TasksOf(kKills)) tasks[goal->id] += 1;
    for (const Goal* goal : DailiesOf(kKills)) dailies[goal->id] += 1;
    for (const Goal* goal : OpenAchievements(kStreak)) {
        if (own.lsha >= goal->param1) SetAchievement(goal->id, 1);
    }
    for (const Goal* goal : TasksOf(kStreak)) {
        // Set rather than added, so a streak that runs on past param1 still counts once.
        if (own.lsha >= goal->param1) tasks[goal->id] = 1;
    }
    for (const Goal* goal : TasksOf(kKillsFromSex)) {
        // Sexes are numbered 0 and 1 in goal_feats.cpp, so a param1 of 0 takes victims of both and
        // a param1 of 1 takes the second alone.
        if (other.sex >= goal->param1) tasks[goal->id] += 1;
    }
    for (const Goal* goal : OpenAchievements(kRoleKillsSex)) {
        if (goal->param1 == own.role_id && goal->param2 == other.sex) AddAchievement(goal->id, 1);
    }
    for (const Goal* goal : OpenAchievements(kAirborneKills)) {
        if (other.is_jf) AddAchievement(goal->id, 1);
    }
    for (const Goal* goal : OpenAchievements(kRoleKillsRole)) {
        if (goal->param1 == own.role_id && goal->param2 == other.role_id) AddAchievement(goal->id, 1);
    }
}

// The same count serves two kinds of goal. If one release stops 3 effects, a kOneRelease goal with
// param4 = 2 is set to 1, while a matching kInterceptions goal grows by 3.
void GoalTally::OnlyBattleSkillRelationForSkill(BattleAnimalPlayer& /*releaser*/, int skill_id,
                                                int other_skill_id, int count) {
    if (!IsCounting()) return;
    const auto applies = [&](const Goal& goal) {
        return goal.param2 == kEffects && goal.param1 == skill_id && goal.param3 == other_skill_id;
    };
    for (const Goal* goal : OpenAchievements(kOneRelease)) {
        if (applies(*goal) && count >= goal->param4) SetAchievement(goal->id, 1);
    }
    for (const Goal* goal : OpenAchievements(kInterceptions)) {
        if (applies(*goal)) AddAchievement(goal->id, count);
    }
}

// Each entry of hits is one player struck, and a value of 0 marks a kill. Values of 0, 35 and 0
// make 3 struck and 2 killed, so a goal with param4 = 3 is met by hits but not when param3 asks
// for kills.
void GoalTally::OnlyBattleSkillRelationForMan(BattleAnimalPlayer& releaser, int skill_id,
                                              const std::map<std::string, int>& hits) {
    if (!IsCounting()) return;
    const auto struck = std::ssize(hits);
    const auto killed = std::ranges::count_if(hits, [](const auto& hit) { return hit.second == 0; });

    for (const Goal* goal : OpenAchievements(kOneRelease)) {
        if (goal->param2 != kPlayers || goal->param1 != skill_id) continue;
        if ((goal->param3 == kMustKill ? killed : struck) >= goal->param4) SetAchievement(goal->id, 1);
    }
    // From here on, just kills by a releaser who is dead when the hits are judged.
    if (!releaser.is_die) return;
    for (const Goal* goal : OpenAchievements(kKillsWhileDead)) {
        // Grows by 1 for the release, however many it killed beyond param1.
        if (killed >= goal->param1) AddAchievement(goal->id, 1);
    }
}

void GoalTally::AttackXueRen(BattleAnimalPlayer& /*thrower*/) {
    if (!IsCounting()) return;
    for (const Goal* goal : OpenAchievements(kSnowmanHits)) AddAchievement(goal->id, 1);
}

// An unknown buff, or one under which the bearer has no recorded kill, changes nothing.
void GoalTally::BattleBuffer(BattleAnimalPlayer& bearer, int buff_id) {
    const t_battle_buff* buff = Config::get_t_battle_buff(buff_id);
    if (!IsCounting() || !buff) return;
    const std::map<int, int>& kills_by_buff = bearer.achieveRecords.bufferKill;
    const auto kills = kills_by_buff.find(buff_id);
    if (kills == kills_by_buff.end()) return;

    for (const Goal* goal : OpenAchievements(kKillsUnderBuff)) {
        for (const pattr& attr : buff->attr) {
            // The kills are those recorded for this buff id; kills under another buff with the
            // same attribute are not added in.
            if (attr.param1 == goal->param1 && kills->second >= goal->param2) AddAchievement(goal->id, 1);
        }
    }
}

// Reaching a level meets the goals below it too: at level 5, those with param1 of 3 and of 5 are
// both set. Repeated checks leave them at 1.
void GoalTally::BattleRoleLevelCheck(BattleAnimalPlayer& unit) {
    if (!IsCounting()) return;
    for (const Goal* goal : TasksOf(kBattleLevel)) {
        if (unit.player.level >= goal->param1) tasks[goal->id] = 1;
    }
}

}  // namespace game
