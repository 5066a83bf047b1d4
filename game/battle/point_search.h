#pragma once

#include <cstdint>

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"

namespace game {

/// A rectangle to draw points from; the upper bounds are excluded.
struct DrawArea {
    std::int64_t min_x = 0;
    std::int64_t max_x = 0;
    std::int64_t min_y = 0;
    std::int64_t max_y = 0;

    /// Two draws, x first.
    WorldPoint Draw() const {
        const int x = BattleOperation::random(min_x, max_x);
        const int y = BattleOperation::random(min_y, max_y);
        return {x, y};
    }
};

inline bool IsWalkable(WorldPoint point) { return BattleGrid::can_move(point.x, point.y); }

}  // namespace game
