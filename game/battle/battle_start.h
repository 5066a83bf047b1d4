#pragma once

#include "game/net/proto/fwd.h"

// The two ways into a battle. Fill `BattlePlayers::settings` first. Both clear the old world and leave the
// new one fast-forwarding, or answer false, with the reason logged, when the map is unusable or the reply
// describes a battle that no server would hold (more seats than robots can fill, frames beyond any battle).

namespace game {

/// Six seats, each a camp of its own, at frame 0 with no frame allowed yet.
[[nodiscard]] bool StartOfflineWorld(int seed, int seed_add);

/// As the server's reply describes it: fresh, by replay, or from a snapshot. `reply` must have a state.
[[nodiscard]] bool StartLinkedWorld(const protocol::game::smsg_battle_link& reply);

}  // namespace game
