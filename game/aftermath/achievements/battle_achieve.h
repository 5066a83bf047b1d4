#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/tables/ordered_map.h"

namespace game {

class BattleAnimalPlayer;
class WorldProgress;

/// Counts what the local player achieves in an online battle, reports it at the end, and books it once the
/// server has. Offline battles and the tutorial count nothing.
class BattleAchieve {
public:
    /// This battle's counts by goal id, in the order in which they are reported.
    using Counts = OrderedMap<int, int>;

    BattleAchieve() = delete;

    static inline Counts battleAchieveList;
    static inline Counts taskAchieveList;
    static inline Counts dailyAchieveList;
    /// Achievements completed in battles since the program started.
    static inline std::vector<int> completeAchieve;

    // Counts, reports and replies: battle_achieve.cpp.

    /// What the world is to be connected to.
    static WorldProgress& progress();
    static void RegisterMessage();
    static void RemoveMessage();
    /// Counts from nothing.
    static void Init();
    /// Judges the whole battle and sends the three reports.
    static void BattleFinish();

    static void AddBattleAchieveNumber(int id, int n);
    static void SetBattleAchieve(int id, int n);
    static void AddBattleTaskNumber(int id, int n) { taskAchieveList[id] += n; }
    static void SetBattleTask(int id, int n) { taskAchieveList[id] = n; }
    static void AddDailyTask(int id, int n) { dailyAchieveList[id] += n; }
    static void SetDailyTask(int id, int n) { dailyAchieveList[id] = n; }

    /// The achievement's reward has been claimed.
    static bool IsComplete(int id);
    static bool IsFirstComplete(int id);

    static void SMSG_BATTLE_ACHIEVE();
    static void SMSG_BATTLE_TASK();
    static void SMSG_BATTLE_DAILY();

    // Deeds as they happen, described in WorldProgress: battle_deeds.cpp.

    static void OnlyBattleKillRelation(const BattleAnimalPlayer& killer, const BattleAnimalPlayer& victim);
    static void OnlyBattleSkillRelationForSkill(int skill_id, int other_skill_id, int count);
    static void OnlyBattleSkillRelationForMan(int skill_id, const std::map<std::string, int>& hits);
    static void AttackXueRen();
    static void BattleBuffer(int buff_id);
    static void BattleRoleLevelCheck(const BattleAnimalPlayer& unit);

    // What only the whole battle decides: battle_feats.cpp.

    static void OnlyBattleFinish();
    /// The place by own score; 30 for someone who is not playing.
    static int GetFinalRank(const std::string& guid);

private:
    static void NoteIfComplete(int id);
    static void CompleteCup();
};

}  // namespace game
