#pragma once

#include <vector>

#include "game/battle/battle_players.h"
#include "tests/driver/driver.h"

namespace test {

/// A running battle in which everybody stands still, for a test to arrange as it needs.
class BattleStage {
public:
    enum Kind { kOfflineSingle, kOnlineTeam };

    /// Enters it from the hall, and leaves the local player in the open with the others out of sight.
    BattleStage(Driver& driver, Kind kind);

    game::BattleAnimalPlayer& me() const { return *game::BattlePlayers::me; }
    game::BattleAnimalPlayer& enemy(int index) const { return *enemies_.at(index); }
    game::BattleAnimalPlayer& ally(int index) const { return *allies_.at(index); }

    /// `offset` is in scene units from where the local player began.
    static void Place(game::BattleAnimal& unit, engine::Vec2 offset);
    static void KnockOut(game::BattleAnimal& killer, game::BattleAnimal& victim);
    static game::BattleAnimalBoss& SummonBoss(engine::Vec2 offset);
    /// Hands the others back to their AI.
    void WakeRobots() const;

private:
    std::vector<game::BattleAnimalPlayer*> enemies_;
    std::vector<game::BattleAnimalPlayer*> allies_;
};

}  // namespace test
