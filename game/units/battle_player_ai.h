#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_constants.h"

namespace game {

class BattleAnimal;
class BattleAnimalBoss;
class BattleAnimalMonster;
class BattleAnimalPlayer;
struct t_skill;

/// The minds of robots, penguins and the boss. They run inside the frame on every peer, act only through the
/// unit operations that humans use, and take all their chance from the shared random list.
class BattlePlayerAI {
public:
    /// Must run before every battle, however it is entered.
    static void Init();
    /// The AI holds nothing to release; its values stay until the next `Init`.
    static void Fini() {}

    // Robots.
    static void NewRobotAI(BattleAnimalPlayer& bp);
    static void AttackCheck(BattleAnimalPlayer& bp);
    /// Takes the snowman form under a falling meteor; true when it did.
    static bool AvoidMeteor(BattleAnimalPlayer& bp);
    /// Takes the snowman form to heal; true when it did.
    static bool ChangeSnowState(BattleAnimalPlayer& bp);
    static void auto_add_talent(BattleAnimalPlayer& bp);

    // The tutorial's robots: state 0 stands, 1 walks along `r`, 2 throws at the local player.
    static void new_player_ai_process(BattleAnimalPlayer& bp);
    /// Does nothing for null or a human.
    static void set_ai_attribute(BattleAnimalPlayer* bp, int ai_state, int r);

    // Penguins.
    static void PenguinAI(BattleAnimalMonster& bp);
    /// Flees when hit.
    static void SmallPenguinAI(BattleAnimalMonster& bp);
    /// Strikes back at an attacker inside its territory.
    static void MidPenguinAI(BattleAnimalMonster& bp);
    /// Hunts the nearest player in its territory.
    static void BigPenguinAI(BattleAnimalMonster& bp);

    // The boss.
    /// Its timed arrivals and departures, and the warnings before them.
    static void BossLifeCycle();
    static void BossAI(BattleAnimalBoss& bp);

    // Questions.
    struct Attack {
        int skill_id = 0;
        int range = 0;
    };
    /// The enemies that a robot or the boss can see, in guid order.
    static std::vector<BattleAnimal*> FindOtherPlayers(const BattleAnimal& bp);
    static Attack GetMaxAttackDis(const BattleAnimalPlayer& bp);
    /// A missing row counts as cooling down.
    static bool IsCd(const BattleAnimal& bp, const t_skill* skill);
    static bool HasSpareSkill(const BattleAnimalPlayer& bp);
    static bool IsCloseTargetPoint(const BattleAnimal& bp, int dis = 500);
    /// Sorts by hit points, lowest first; equals keep their order.
    static void bubblingHp(std::vector<BattleAnimal*>& units);
    /// The nearest unwalkable one of the eight points around the unit.
    static std::optional<WorldPoint> GetNearWallDis(const BattleAnimal& bp);
    /// A walkable point within `r` of (x, y) on each axis, or failing that a spawn point.
    static WorldPoint GetAvailablePoint(int x, int y, int r);
    /// A point to run to from a cloud of effects; none without effects.
    static std::optional<WorldPoint> AvoidSkillPoint(const BattleAnimal& bp, const std::vector<int>& tids);
    /// Stops a living unit where it faces.
    static void Stop(BattleAnimal& bp);
    /// The current random list, for diagnosis.
    static std::string getRandomStr();

    static inline bool BossTips = false;  ///< The current warning window has had its warning.
    static inline bool IsOnce = true;     ///< No warning has been shown in this battle.
    // Frames between the boss's attacks: after a throw, a sweep and a slam.
    static inline int t_attack_action_1 = 0;
    static inline int t_attack_action_2 = 0;
    static inline int t_attack_action_3 = 0;
};

}  // namespace game
