/*
 * Declares a unit whose scale and skill level come from its own record and table row.
 */
#pragma once

#include "game/units/battle_animal.h"

namespace game {

/// A penguin.
class BattleAnimalMonster : public BattleAnimal {
public:
    explicit BattleAnimalMonster(battle_monster record);

    double get_scale() const override;
    int get_skill_level(int id) const override;

    // The base's record under its real type, not a copy.
    battle_monster& player;
};

}  // namespace game
