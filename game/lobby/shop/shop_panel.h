#pragma once

#include "game/data/self.h"

namespace game {

/// The side of the shop that works while no shop is open.
class ShopPanel {
public:
    /// Forgets the roulette's cells, after a sign-in.
    static void RefreshRollReward() { self::chest_rewards.clear(); }
};

}  // namespace game
