#pragma once

#include <cstdint>

#include "game/net/proto/fwd.h"

namespace game {

/// The IN operation that brings `card` into a battle, with `re_tid` as the start of its release counter.
/// Its one string is the name. Its integers are camp, role id, role level, sex, avatar, cup, head frame,
/// region, `re_tid` and name colour; a count and that many bonus quadruples; a count and that many fashion
/// ids.
protocol::game::msg_battle_op MakeJoinOp(const protocol::game::msg_battle_player_info& card,
                                         std::int32_t re_tid);

}  // namespace game
