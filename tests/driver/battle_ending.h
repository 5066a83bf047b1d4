#pragma once

#include "tests/driver/driver.h"

namespace test {

/// From the hall into an online battle, by the requests that the lobby's screens would send.
void EnterSingleBattle(Driver& game);
void EnterTeamBattle(Driver& game);

/// Rigs the scores so that the local player comes in that place, whatever happens in the time left.
void RigPlace(int place);

/// Ends an online battle now; plays an offline one, or the tutorial's closing fight, to the end of its time
/// in game time, as fast as the machine can. Then waits until its first end screen takes clicks.
void AwaitEnd(Driver& game);

/// From the first end screen, once it takes clicks, through the cups and the details to the list of
/// everyone in the order of the result.
void OpenResultList(Driver& game);
/// Clicks from the end of a battle through its result screens, and through whatever the hall then celebrates.
void ReturnThroughResults(Driver& game);
/// New levels and achievements, in the hall.
void DismissCelebrations(Driver& game);

}  // namespace test
