#pragma once

#include "game/units/battle_animal.h"

namespace game {

/// The boss. It does not revive by itself: `BattlePlayerAI::BossLifeCycle` brings it back.
class BattleAnimalBoss : public BattleAnimal {
public:
    explicit BattleAnimalBoss(battle_boss record);

    double get_scale() const override;
    void do_tick() override;

    battle_boss& player;
};

}  // namespace game
