#pragma once

namespace game {

class BattleAnimal;
class BattleAnimalMonster;
class BattleAnimalPlayer;
struct battle_effect;
struct t_skill_xiaoguo;

struct Damage {
    int amount = 0;  ///< At least 1.
    bool is_critical = false;
};

/// The damage of an effect that has got through. Draws for a critical hit, then for piercing the defence.
Damage RollEffectDamage(const BattleAnimal& target, const battle_effect& be, const t_skill_xiaoguo& impact);

/// The damage of a penguin's strike. Draws for piercing the defence.
Damage RollStrikeDamage(const BattleAnimalPlayer& target, const BattleAnimalMonster& penguin);

}  // namespace game
