#pragma once

namespace game {

/// The simulated state of a pick-up.
struct battle_item_base {
    int tid = 0;
    int id = 0;  ///< Its `t_battle_item` row.
    int x = 0;
    int y = 0;
    int param = 0;      ///< The size of snow; 1 for everything else.
    int zhen = 0;       ///< Frame of creation.
    int birth_pos = 0;  ///< Spawn-point tag; only a snapshot can make it other than 0.

    bool operator==(const battle_item_base&) const = default;
};

/// A pick-up on the map. Shared, because views and the tutorial keep it after it is taken.
struct battle_item {
    battle_item_base item;
};

}  // namespace game
