#pragma once

#include "tests/driver/driver.h"

namespace test {

/// Until the loading screen has gone and the local player stands in the arena.
void AwaitBattle(Driver& game);

/// From a signed-in game straight into a practice battle, past the hall's buttons.
void EnterOfflineBattle(Driver& game);

/// Clicks the hall's buttons for a single battle.
void AskForOnlineBattle(Driver& game);

/// Stands the players of an offline battle in a ring around the local one, beside the pond.
void GatherPlayers();

}  // namespace test
