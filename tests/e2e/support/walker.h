#pragma once

#include <set>

#include "engine/core/input.h"
#include "game/battle/battle_constants.h"

namespace test {

/// A hand on the W, A, S and D keys. The next frame takes in what it does.
class Walker {
public:
    /// Holds the keys that lead straight there. False, with none held, once the local player has arrived.
    bool HeadFor(game::WorldPoint goal);
    void Stop() { Hold({}); }

private:
    void Hold(const std::set<engine::Key>& keys);

    std::set<engine::Key> held_;
};

}  // namespace test
