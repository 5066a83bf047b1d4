#pragma once

#include "game/net/proto/fwd.h"

namespace localserver {

/// Plays every frame of the battle that `log` describes, through the lockstep world and without a view, and
/// gives the result report that its clients would send. `log` is the link reply from which a latecomer would
/// replay the whole battle. Throws when the arena's map does not load. Uses the one world of the process.
kez::battle_result_t ReplayBattle(const protocol::game::smsg_battle_link& log);

}  // namespace localserver
