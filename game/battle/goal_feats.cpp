// Goals that only the finished battle decides.

#include <algorithm>

#include "game/battle/battle_players.h"
#include "game/battle/goal_kinds.h"
#include "game/battle/goal_tally.h"
#include "game/battle/rankings.h"
#include "game/units/guid.h"

namespace game {
namespace {

using namespace goal_kind;

// The values are compared with a goal's param1, so the order matters.
enum Sex { kMale, kFemale };

// Places start at 1. The ranking is searched by the number taken from the guid, written as text,
// not by the guid itself.
int FinalRank(const std::string& guid) { return PlaceOf(RankByScore(), std::to_string(GuidNumber(guid))); }

}  // namespace

// An empty test passes every open achievement; callers hand in {} when they have checked the
// condition themselves.
void GoalTally::Award(int kind, const std::function<bool(const Goal&)>& passes) {
    for (const Goal* goal : OpenAchievements(kind)) {
        if (!passes || passes(*goal)) SetAchievement(goal->id, 1);
    }
}

// Kills of the whole battle against a threshold, so the result is 1 however far it is exceeded;
// kKills goals grow with each kill instead.
void GoalTally::JudgeKillCount(int kills) {
    const auto reached = [kills](const Goal& goal) { return kills >= goal.param1; };
    Award(kKillsInOneBattle, reached);
    for (const Goal* goal : TasksOf(kKillsInOneBattle)) {
        if (reached(*goal)) tasks[goal->id] = 1;
    }
    for (const Goal* goal : DailiesOf(kKillsInOneBattle)) {
        if (reached(*goal)) dailies[goal->id] = 1;
    }
}

void GoalTally::CountWin() {
    for (const Goal* goal : OpenAchievements(kWins)) AddAchievement(goal->id, 1);
    for (const Goal* goal : TasksOf(kWins)) tasks[goal->id] += 1;
    for (const Goal* goal : DailiesOf(kWins)) dailies[goal->id] += 1;
}

void GoalTally::JudgeSkillUse(const AchieveRecords& records) {
    // These chains never get past their first achievement.
    for (const auto& chain : ChainsOf(kNoSkill)) {
        // front() needs a chain with at least one link.
        const int id = chain.front()->id;
        if (!records.IsUseSkill && !IsClaimed(id)) SetAchievement(id, 1);
    }
    // Takes at least one kill by skill and none by normal attack, so a battle without kills does
    // not qualify.
    if (records.IsUseSkillToKill && !records.IsUseNormalToKill) Award(kOnlySkillKills, {});
}

void GoalTally::JudgeVictimsBySex(const AchieveRecords& records) {
    const auto enough = [&](const Goal& goal) {
        return (goal.param1 == kMale && records.killMale >= goal.param2) ||
               (goal.param1 == kFemale && records.killFemale >= goal.param2);
    };
    Award(kKillsOfSex, enough);

    // One battle can suit only one sex, so here a chain may be earned out of order.
    for (const auto& chain : ChainsOf(kKillsOnlyOfSex)) {
        // Unlike OpenAchievements, this looks past unclaimed links. With 3 female victims and no
        // male ones, a first link asking for 3 males fails, and a second asking for 3 females is
        // set although the first is unclaimed. At most one link of a chain is set per battle.
        const auto earned = std::ranges::find_if(chain, [&](const Goal* goal) {
            const int others = goal->param1 == kMale ? records.killFemale : records.killMale;
            return !IsClaimed(goal->id) && others == 0 && enough(*goal);
        });
        if (earned != chain.end()) SetAchievement((*earned)->id, 1);
    }
}

void GoalTally::JudgeScore(int kind, int score) {
    for (const Goal* goal : TasksOf(kind)) {
        if (score >= goal->param1) tasks[goal->id] = 1;
    }
}

// Run it when scores and records are final, as it reads both once. For kills of 3 on one victim
// and 1 on another, victims is 2 and most_of_one is 3.
void GoalTally::OnlyBattleFinish(const BattleAnimalPlayer& unit) {
    if (!BattlePlayers::settings.is_online) return;
    const battle_player& own = unit.player;
    const AchieveRecords& records = unit.achieveRecords;
    const bool single = BattlePlayers::battle_type == battle_kind::kSingle;
    // A win exists in single battles alone; in other types the ranking is not even worked out.
    const bool won = single && FinalRank(own.guid) == 1;
    const auto victims = std::ssize(records.kills);
    int most_of_one = 0;
    for (const auto& [guid, kills] : records.kills) most_of_one = std::max(most_of_one, kills);

    JudgeKillCount(own.sha);
    if (single && own.die < 1) Award(kNoDeath, {});
    if (won) CountWin();
    JudgeSkillUse(records);
    JudgeVictimsBySex(records);
    // Without the check on victims, a goal with a param1 of 0 would go to a player who killed
    // nobody.
    if (victims > 0) Award(kKillsOfOneVictim, [&](const Goal& goal) { return most_of_one >= goal.param1; });
    Award(kLowHealthKills, [&](const Goal& goal) { return records.blood_ten_pert >= goal.param2; });
    if (victims > 0) Award(kDistinctVictims, [&](const Goal& goal) { return victims >= goal.param1; });
    if (single)
        Award(kKillsWhileLeading, [&](const Goal& goal) { return records.killHeader >= goal.param2; });
    if (won && records.killMale < 1) Award(kWinSparingBoys, {});
    if (won) Award(kFirstPlace, {});
    // Strictly more, unlike its neighbours: 5 such kills do not meet a param1 of 5.
    Award(kKillsIntoGrass, [&](const Goal& goal) { return records.killCaos > goal.param1; });
    Award(kQuietKills, [&](const Goal& goal) { return records.quietKills >= goal.param2; });
    if (single) JudgeScore(kSingleScore, own.score);
    if (BattlePlayers::battle_type == battle_kind::kTeam) JudgeScore(kTeamScore, own.score);
}

}  // namespace game
