#pragma once

#include "game/net/proto/fwd.h"

namespace game {

/// Every player's final standing and honours, in rank order, as the battle server wants them.
kez::battle_result_t BuildResultReport();

/// Takes the players' scores, and nothing else, from the server's state. True when the local one changed.
bool AmendScores(const protocol::game::msg_battle_state& state);

}  // namespace game
