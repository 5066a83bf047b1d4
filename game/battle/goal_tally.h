#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/battle/world_progress.h"
#include "game/data/tables/goal_tables.h"
#include "game/data/tables/ordered_map.h"

namespace game {

struct AchieveRecords;

/// One player's progress in an online battle towards the goals that battles count: achievements, level tasks
/// and daily quests, by goal id. The client counts its own player with it, and the server's replay every
/// seat, so that both come to the same counts. Offline battles and the tutorial count nothing.
class GoalTally : public WorldProgress {
public:
    /// By goal id, in the order in which they are reported.
    using Counts = OrderedMap<int, int>;
    /// Whether the player has claimed the achievement, which opens the next one of its chain.
    using ClaimTest = std::function<bool(int achievement_id)>;
    /// Hears of every change to an achievement's count.
    using OnAchievement = std::function<void(int achievement_id)>;

    explicit GoalTally(ClaimTest is_claimed, OnAchievement on_achievement = {})
        : is_claimed_(std::move(is_claimed)), on_achievement_(std::move(on_achievement)) {}

    Counts achievements;
    Counts tasks;
    Counts dailies;

    bool IsClaimed(int achievement_id) const { return is_claimed_(achievement_id); }

    void Init() override;
    // Deeds as they happen: goal_deeds.cpp.
    void AttackXueRen(BattleAnimalPlayer& thrower) override;
    void BattleBuffer(BattleAnimalPlayer& bearer, int buff_id) override;
    void BattleRoleLevelCheck(BattleAnimalPlayer& unit) override;
    void OnlyBattleKillRelation(BattleAnimalPlayer& killer, BattleAnimalPlayer& victim) override;
    void OnlyBattleSkillRelationForMan(BattleAnimalPlayer& releaser, int skill_id,
                                       const std::map<std::string, int>& hits) override;
    void OnlyBattleSkillRelationForSkill(BattleAnimalPlayer& releaser, int skill_id, int other_skill_id,
                                         int count) override;

    /// Judges what only the whole battle decides, for the player's own unit: goal_feats.cpp.
    void OnlyBattleFinish(const BattleAnimalPlayer& own);

private:
    /// The first unclaimed achievement of each chain of the kind.
    GoalTables::AchievementList OpenAchievements(int kind) const;
    /// Fulfils each open achievement of the kind that passes the test.
    void Award(int kind, const std::function<bool(const Goal&)>& passes);
    void AddAchievement(int id, int n);
    void SetAchievement(int id, int n);

    void JudgeKillCount(int kills);
    void CountWin();
    void JudgeSkillUse(const AchieveRecords& records);
    void JudgeVictimsBySex(const AchieveRecords& records);
    void JudgeScore(int kind, int score);

    ClaimTest is_claimed_;
    OnAchievement on_achievement_;
};

}  // namespace game
