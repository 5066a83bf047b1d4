#pragma once

#include <map>
#include <string>

namespace game {

class BattleAnimalPlayer;

/// Hears of the deeds that count towards achievements and tasks: the local player's, or, in the server's
/// replay, every player's. In every mode, and during a fast-forward too. It may read the world but must not
/// change it.
class WorldProgress {
public:
    virtual ~WorldProgress() = default;

    /// An online battle is new, or is replayed from its first frame: count from nothing.
    virtual void Init() {}
    /// A basic throw hit a snowman.
    virtual void AttackXueRen(BattleAnimalPlayer& /*thrower*/) {}
    /// A buff ran out; its `bufferKill` entry is still there.
    virtual void BattleBuffer(BattleAnimalPlayer& /*bearer*/, int /*buff_id*/) {}
    /// The player gained one or more levels.
    virtual void BattleRoleLevelCheck(BattleAnimalPlayer&) {}
    /// An effect killed a player; the killer's `achieveRecords` are up to date.
    virtual void OnlyBattleKillRelation(BattleAnimalPlayer& /*killer*/, BattleAnimalPlayer& /*victim*/) {}
    /// The last effect of a release ended. `hits` maps player guids to 1 (hit) or 0 (killed), and may be
    /// empty.
    virtual void OnlyBattleSkillRelationForMan(BattleAnimalPlayer& /*releaser*/, int /*skill_id*/,
                                               const std::map<std::string, int>& /*hits*/) {}
    /// The release had intercepted `count` effects of the other skill.
    virtual void OnlyBattleSkillRelationForSkill(BattleAnimalPlayer& /*releaser*/, int /*skill_id*/,
                                                 int /*other_skill_id*/, int /*count*/) {}
};

}  // namespace game
