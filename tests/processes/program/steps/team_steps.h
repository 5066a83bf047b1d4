#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/driver/driver.h"
#include "tests/e2e/support/brawler.h"

/// What the bots do on the team screen and in a battle, through the screens alone.
namespace test::steps {

/// From the hall: asks for a team battle and forms a free team, as its leader.
void FormTeam(Driver& game);
/// Invites a player whom the team screen recommends, the first one or the one of that name, and returns the
/// name once the invitation's countdown runs.
std::string Invite(Driver& game, const std::string& name = "");
/// Accepts the newest invitation that the hall shows.
void AcceptInvitation(Driver& game);
/// The names on the team screen, "" when it is not shown.
std::vector<std::string> TeamMembers(Driver& game);
/// The team chat's last line, "" when there is none.
std::string TeamLine(Driver& game);
void SayToTeam(Driver& game, const std::string& text);
/// As the leader.
void StartMatch(Driver& game);

/// Waits for the battle that has been asked for, and plays it with keys and mouse until it ends. `each_turn`
/// sees the deeds so far; returns the frame at which the battle ended.
int FightToTheEnd(Driver& game, const std::function<void(const Brawler&)>& each_turn = {});
/// From the first end screen, once it has come, to the list of everyone: their names in the order of the
/// result.
std::vector<std::string> ReadResultOrder(Driver& game);

}  // namespace test::steps
