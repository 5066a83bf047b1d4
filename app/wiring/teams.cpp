// The team screen, the leaderboards and the player profile.

#include "game/lobby/social/team_panel.h"

namespace app {

using namespace game;

void WireTeams() { GUIRoot::Register<TeamPanel>("TeamPanel"); }

}  // namespace app
