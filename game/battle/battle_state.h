#pragma once

#include <array>
#include <cstdint>

#include "game/net/proto/fwd.h"

namespace game {

/// All of the world that the wire can carry.
protocol::game::msg_battle_state TakeSnapshot();

/// Adds a snapshot's units, effects and items to an empty world. What is malformed is logged and left out.
void RestoreSnapshot(const protocol::game::msg_battle_state& state);

/// The wrapping sum of every unit, effect and item field of the snapshot but `region_id`; never 0.
int StateChecksum();

/// The MD5 digest of the encoded snapshot, for diagnosis.
std::array<std::uint8_t, 16> StateDigest();

}  // namespace game
