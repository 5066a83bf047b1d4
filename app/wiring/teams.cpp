// The team screen, the leaderboards and the player profile.

#include "game/flow/server_hooks.h"
#include "game/lobby/social/rank_panel.h"
#include "game/lobby/social/team_panel.h"
#include "game/lobby/social/zone_panel.h"

namespace app {

using namespace game;

void WireTeams() {
    GUIRoot::Register<TeamPanel>("TeamPanel");
    GUIRoot::Register<RankPanel>("RankPanel");
    GUIRoot::Register<ZonePanel>("ZonePanel");
    SocialHooks::AddFriendEnd = &ZonePanel::AddFriendEnd;
    SocialHooks::SMSG_SOCIAL_BLACK = &ZonePanel::SMSG_SOCIAL_BLACK;
}

}  // namespace app
