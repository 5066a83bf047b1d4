#pragma once

#include <array>

#include "game/battle_view/hud/hud_support.h"

namespace game {

/// In a single battle, points at the boss and the three leaders while they are off screen.
class GuideArrows {
public:
    GuideArrows(BattlePanel& hud, Standings& standings);

    /// Ten times a second.
    void SetGuidArrow();

private:
    Standings& standings_;
    std::array<Ref<Object>, 4> arrow_pools;  ///< The boss's, then by rank.
    Vec2 margin_;                            ///< In from the screen's edges.
    float spacing_;                          ///< Between arrows on one edge.
};

}  // namespace game
