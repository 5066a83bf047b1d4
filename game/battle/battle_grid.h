#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/battle_constants.h"

namespace game {

enum class grid_type { et_player = 0, et_effect = 1, et_item = 2 };

/// Where the grid last found or put a key, kept by whoever moves the key: a step that stays in the cell then
/// costs no look-up. A mark that no longer tells the truth only costs the look-up.
struct GridMark {
    int cell = -1;
    std::size_t slot = 0;
};

/// What the world knows of its map: who is near a point, which grass covers it, and whether it is walkable.
class BattleGrid {
public:
    static constexpr int BLOCK_SIZE = 20000;  ///< Edge of a cell of the spatial grid.
    static constexpr int GRID_SIZE = 5000;    ///< Edge of a grass cell.

    /// Loads the map's grass and both navigation meshes, and empties the spatial grid.
    /// Throws an error that names the file when one is missing or malformed.
    static void Init(const std::string& map_name);
    /// Drops the meshes: nothing is walkable until the next `Init`.
    static void Fini();

    /// Registers or moves a key; true when its cell changed. Off the grid a key stays in its last cell.
    static bool add(grid_type layer, const std::string& guid, int x, int y);
    static bool add(grid_type layer, const std::string& guid, int x, int y, GridMark& mark);
    static bool add(grid_type layer, int tid, int x, int y);
    static void del(grid_type layer, const std::string& guid);
    static void del(grid_type layer, int tid);

    /// The keys in every cell that may lie within `sz` of (x, y), in the order of their text: 10 before 9.
    static std::vector<std::string> get(grid_type layer, int x, int y, int sz);
    static std::vector<int> get_tids(grid_type layer, int x, int y, int sz);
    /// `get_tids` into `tids`, whose room is kept.
    static void get_tids(grid_type layer, int x, int y, int sz, std::vector<int>& tids);
    /// Calls `visit` with each key of `get`, unsorted and not copied, and its `GuidNumber`; each stays valid
    /// until the grid next changes. Defined in cell_index.h.
    template <typename Visit>
    static void ForEachNear(grid_type layer, int x, int y, int sz, Visit visit);

    /// The number of the grass patch at the point, or 0.
    static int get_cao(int x, int y);

    /// Walkability for units and for effects, as the map's meshes answer it (`MapMeshes::Current`).
    static bool can_move(std::int64_t x, std::int64_t y);
    static bool can_effect_move(int x, int y);
    static bool can_move1(int x, int y) { return can_effect_move(x, y); }
    static bool can_move_type(int t) { return t != -1 && t != 1; }
    /// (xx, yy) when walkable, else the last walkable point found on the way there from (x1, y1).
    static WorldPoint get_move_point(int x1, int y1, int xx, int yy);

private:
    static inline int width_ = 0;   ///< Columns of the spatial grid.
    static inline int height_ = 0;  ///< Rows of the spatial grid.
    /// The grass patch of each grass cell, by column and then by row from the bottom; 0 for none.
    static inline std::vector<std::vector<int>> obss_;
    static const bool kReset;
};

}  // namespace game
