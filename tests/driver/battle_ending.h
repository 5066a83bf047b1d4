#pragma once

#include "tests/driver/driver.h"

namespace test {

/// From the hall into an online battle, by the requests that the lobby's screens would send.
void EnterSingleBattle(Driver& game);
void EnterTeamBattle(Driver& game);

/// Rigs the scores so that the local player comes in that place, whatever happens in the time left.
void RigPlace(int place);

/// Plays the battle to the end of its time, and waits until its first end screen takes clicks. An offline
/// battle or the tutorial's closing fight runs in game time, as fast as the machine can; an online one keeps
/// the server's pace.
void AwaitEnd(Driver& game);
/// Ends an online battle now, as its server does once the time is up, and waits as AwaitEnd does. The
/// server's replay of what was played so far pays it. An offline battle ends only by its clock: a test that
/// wants it short shortens every battle by the server's setting.
void EndOnlineBattleNow(Driver& game);

/// From the first end screen, once it takes clicks, through the cups and the details to the list of
/// everyone in the order of the result.
void OpenResultList(Driver& game);
/// Clicks from the end of a battle through its result screens, and through whatever the hall then celebrates.
void ReturnThroughResults(Driver& game);
/// New levels and achievements, in the hall.
void DismissCelebrations(Driver& game);

}  // namespace test
