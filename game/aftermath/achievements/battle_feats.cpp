// Goals that only the finished battle decides.

#include <algorithm>

#include "game/aftermath/achievements/battle_achieve.h"
#include "game/aftermath/achievements/goal_kinds.h"
#include "game/battle/battle_players.h"
#include "game/battle/rankings.h"
#include "game/data/rules/progress.h"
#include "game/data/self.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/units/guid.h"

namespace game {
namespace {

using namespace goal_kind;

// Stands in for a place when the ranking does not list the player. It has to be a large number,
// since 0 would compare as better than first.
constexpr int kUnranked = 30;
// These values are compared with param1 of the goals, so their order is bound to the table data: 0
// is male, 1 is female.
enum Sex { kMale, kFemale };

/// Fulfils each open achievement of the kind that passes the test.
void Award(int kind, const std::predicate<const Goal&> auto& passes) {
    for (const Goal* goal : OpenAchievements(kind)) {
        if (passes(*goal)) BattleAchieve::SetBattleAchieve(goal->id, 1);
    }
}

// For kinds whose whole condition the caller has already tested.
void Award(int kind) {
    Award(kind, [](const Goal&) { return true; });
}

// One threshold serves achievements, tasks and dailies alike: 5 kills fulfil goals with a param1
// of 3 or 5, but not 6.
void JudgeKillCount(int kills) {
    const auto reached = [kills](const Goal& goal) { return kills >= goal.param1; };
    Award(kKillsInOneBattle, reached);
    for (const Goal* goal : TasksOf(kKillsInOneBattle)) {
        if (reached(*goal)) BattleAchieve::SetBattleTask(goal->id, 1);
    }
    for (const Goal* goal : DailiesOf(kKillsInOneBattle)) {
        if (reached(*goal)) BattleAchieve::SetDailyTask(goal->id, 1);
    }
}

// Adds instead of setting, because the goals collect wins over many battles. The caller has made
// sure of the win.
void CountWin() {
    for (const Goal* goal : OpenAchievements(kWins)) BattleAchieve::AddBattleAchieveNumber(goal->id, 1);
    for (const Goal* goal : TasksOf(kWins)) BattleAchieve::AddBattleTaskNumber(goal->id, 1);
    for (const Goal* goal : DailiesOf(kWins)) BattleAchieve::AddDailyTask(goal->id, 1);
}

void JudgeSkillUse(const AchieveRecords& records) {
    // These chains never get past their first achievement.
    for (const auto& chain : ChainsOf(kNoSkill)) {
        // Taking the front relies on ChainsOf giving no empty chain.
        const int id = chain.front()->id;
        if (!records.IsUseSkill && !BattleAchieve::IsComplete(id)) BattleAchieve::SetBattleAchieve(id, 1);
    }
    // A battle with kills of both sorts fails on the second flag, one without a skill kill on the
    // first.
    if (records.IsUseSkillToKill && !records.IsUseNormalToKill) Award(kOnlySkillKills);
}

void JudgeVictimsBySex(const AchieveRecords& records) {
    // The goal's param1 picks the sex and param2 the least number of victims: 1 and 3 ask for
    // three female ones. Any other param1 never passes.
    const auto enough = [&](const Goal& goal) {
        return (goal.param1 == kMale && records.killMale >= goal.param2) ||
               (goal.param1 == kFemale && records.killFemale >= goal.param2);
    };
    Award(kKillsOfSex, enough);

    // One battle can suit only one sex, so here a chain may be earned out of order.
    for (const auto& chain : ChainsOf(kKillsOnlyOfSex)) {
        // Stops at the first unclaimed goal that fits, so a chain yields at most one achievement a
        // battle. With 3 male victims and no female one, a goal for 3 males is earned; a single
        // female victim rules out all the male goals.
        const auto earned = std::ranges::find_if(chain, [&](const Goal* goal) {
            const int others = goal->param1 == kMale ? records.killFemale : records.killMale;
            return !BattleAchieve::IsComplete(goal->id) && others == 0 && enough(*goal);
        });
        if (earned != chain.end()) BattleAchieve::SetBattleAchieve((*earned)->id, 1);
    }
}

void JudgeScore(int kind, int score) {
    for (const Goal* goal : TasksOf(kind)) {
        if (score >= goal->param1) BattleAchieve::SetBattleTask(goal->id, 1);
    }
}

}  // namespace

// Has to run when the scores are final, since the win is read from the ranking by score. It works
// through the local player's records kind by kind and leaves the cup chain, which does not depend
// on them, to the end.
void BattleAchieve::OnlyBattleFinish() {
    if (!BattlePlayers::settings.is_online || !BattlePlayers::me) return;
    const battle_player& own = BattlePlayers::me->player;
    const AchieveRecords& records = BattlePlayers::me->achieveRecords;
    const bool single = BattlePlayers::battle_type == battle_kind::kSingle;
    // Only a single battle can be won in this sense; in a team battle the ranking is not even
    // looked up.
    const bool won = single && GetFinalRank(own.guid) == 1;
    // The map is keyed by victim, so its size is the number of different ones: 3 kills of one and
    // 1 of another give 2 victims and a most_of_one of 3.
    const auto victims = std::ssize(records.kills);
    int most_of_one = 0;
    for (const auto& [guid, kills] : records.kills) most_of_one = std::max(most_of_one, kills);

    JudgeKillCount(own.sha);
    if (single && own.die < 1) Award(kNoDeath);
    if (won) CountWin();
    JudgeSkillUse(records);
    JudgeVictimsBySex(records);
    // Without the guard a goal with a param1 of 0 would pass in a battle without any victim.
    if (victims > 0) Award(kKillsOfOneVictim, [&](const Goal& goal) { return most_of_one >= goal.param1; });
    // The threshold sits in param2 for this kind, as it does for the leading and quiet kills
    // below, not in param1.
    Award(kLowHealthKills, [&](const Goal& goal) { return records.blood_ten_pert >= goal.param2; });
    if (victims > 0) Award(kDistinctVictims, [&](const Goal& goal) { return victims >= goal.param1; });
    if (single)
        Award(kKillsWhileLeading, [&](const Goal& goal) { return records.killHeader >= goal.param2; });
    // A win without any kill passes too, since only male victims spoil it.
    if (won && records.killMale < 1) Award(kWinSparingBoys);
    if (won) Award(kFirstPlace);
    Award(kKillsIntoGrass, [&](const Goal& goal) { return records.killCaos > goal.param1; });
    Award(kQuietKills, [&](const Goal& goal) { return records.quietKills >= goal.param2; });
    if (single) JudgeScore(kSingleScore, own.score);
    if (BattlePlayers::battle_type == battle_kind::kTeam) JudgeScore(kTeamScore, own.score);
    CompleteCup();
}

// The guid is reduced to its number and printed again, which is the form that PlaceOf is given. A
// result of 0 or less means that the player was not found.
int BattleAchieve::GetFinalRank(const std::string& guid) {
    const int place = PlaceOf(RankByScore(), std::to_string(GuidNumber(guid)));
    return place > 0 ? place : kUnranked;
}

void BattleAchieve::CompleteCup() {
    for (const auto& chain : ChainsOf(rules::kProgressBestCup)) {
        for (const Goal* goal : chain) {
            // Skips instead of stopping, so the whole chain is tried: a stored number of 5 queues
            // unclaimed targets of 3 and 5 and passes over 8.
            if (IsComplete(goal->id) || self::get_achieve_num(goal->id) < goal->target_num) continue;
            AchieveAnimation::AddHallAchieve(goal->id, /*delay=*/true);
            completeAchieve.push_back(goal->id);
        }
    }
}

}  // namespace game
