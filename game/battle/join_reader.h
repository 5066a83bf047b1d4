#pragma once

#include <optional>

#include "game/net/proto/fwd.h"
#include "game/units/unit_records.h"

namespace game {

/// The player that a join operation describes, not yet placed; none when the operation is cut short.
std::optional<battle_player> ReadJoin(const protocol::game::msg_battle_op& op);

}  // namespace game
