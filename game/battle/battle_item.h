#pragma once

namespace game {

/// The simulated state of a pick-up.
struct battle_item_base {
#include "game/battle/declare_fields.inc"

#include "game/battle/item_fields.inc"

#include "game/battle/end_fields.inc"

    bool operator==(const battle_item_base&) const = default;
};

/// A pick-up on the map. Shared, because views and the tutorial keep it after it is taken.
struct battle_item {
    battle_item_base item;
};

}  // namespace game
