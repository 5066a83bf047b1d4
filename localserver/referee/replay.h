#pragma once

#include "game/net/proto/fwd.h"
#include "game/net/proto/servers/referee.pb.h"

namespace localserver {

/// Plays every frame of the battle that `battle` describes, through the lockstep world and without a view,
/// and gives the result report that its clients would send, with what each of its players counted towards
/// goals, as their own clients count it. Throws when the log is unreadable or the arena's map does not load.
/// Uses the one world of the process.
protocol::referee::verdict ReplayBattle(const protocol::referee::battle_case& battle);

}  // namespace localserver
