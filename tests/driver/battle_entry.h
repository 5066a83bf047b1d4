#pragma once

#include "tests/driver/driver.h"

namespace test {

/// Until the loading screen has gone and the local player stands in the arena.
void AwaitBattle(Driver& game);

/// From a signed-in game straight into a practice battle, past the hall's buttons.
void EnterOfflineBattle(Driver& game);

/// Clicks the hall's buttons for a battle: the mode card "1" is the single battle, "2" the team one.
void AskForOnlineBattle(Driver& game, const std::string& mode = "1");

/// Stands the players of an offline battle in a ring around the local one, beside the pond.
void GatherPlayers();

}  // namespace test
