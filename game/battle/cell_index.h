#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/flat_index.h"
#include "game/battle/battle_grid.h"

namespace game {

/// Which keys lie in which cell of the spatial grid. A key belongs to one layer and one cell.
template <typename Key>
class CellIndex {
public:
    CellIndex() = default;
    CellIndex(int width, int height) : width_(width), height_(height), cells_(width * height) {}

    bool Add(grid_type layer, const Key& key, int x, int y) {
        const int cell = CellOf(x, y);
        if (cell < 0) return false;
        const auto [location, is_new] = locations_.try_emplace(key, cell);
        if (!is_new) {
            if (*location == cell) return false;
            std::erase(cells_[*location], Entry{layer, key});
            *location = cell;
        }
        cells_[cell].push_back({layer, key});
        return true;
    }

    /// `Add`, which first looks where the mark says the key is, and leaves the mark telling where it is now.
    bool Add(grid_type layer, const Key& key, int x, int y, GridMark& mark) {
        const int cell = CellOf(x, y);
        if (cell < 0) return false;
        const std::vector<Entry>& entries = cells_[cell];
        if (mark.cell == cell && mark.slot < entries.size() && entries[mark.slot].layer == layer &&
            entries[mark.slot].key == key)
            return false;

        const bool moved = Add(layer, key, x, y);
        const auto found = std::ranges::find(entries, key, &Entry::key);
        mark = {cell, static_cast<std::size_t>(found - entries.begin())};
        return moved;
    }

    void Remove(grid_type layer, const Key& key) {
        const int* location = locations_.find(key);
        if (!location) return;
        std::erase(cells_[*location], Entry{layer, key});
        locations_.erase(key);
    }

    /// The layer's keys in the square of cells that covers `reach` around the point, unsorted.
    std::vector<Key> Near(grid_type layer, int x, int y, int reach) const {
        std::vector<Key> keys;
        ForEachNear(layer, x, y, reach, [&keys](const Key& key) { keys.push_back(key); });
        return keys;
    }

    /// Calls `visit` with each key that `Near` gives, in its order.
    template <typename Visit>
    void ForEachNear(grid_type layer, int x, int y, int reach, Visit visit) const {
        const int span = reach / kCellSize + 1;
        const int first_column = std::max(x / kCellSize - span, 0);
        const int last_column = std::min(x / kCellSize + span, width_ - 1);
        const int last_row = std::min(y / kCellSize + span, height_ - 1);
        for (int row = std::max(y / kCellSize - span, 0); row <= last_row; ++row) {
            for (int column = first_column; column <= last_column; ++column) {
                for (const Entry& entry : cells_[column + width_ * row]) {
                    if (entry.layer == layer) visit(entry.key);
                }
            }
        }
    }

private:
    static constexpr int kCellSize = BattleGrid::BLOCK_SIZE;

    /// -1 off the grid.
    int CellOf(int x, int y) const {
        // Division truncates towards zero, so the first row and column reach a little below 0.
        const int column = x / kCellSize;
        const int row = y / kCellSize;
        if (column < 0 || row < 0 || column >= width_ || row >= height_) return -1;
        return column + width_ * row;
    }

    struct Entry {
        grid_type layer;
        Key key;

        bool operator==(const Entry&) const = default;
    };

    int width_ = 0;
    int height_ = 0;
    std::vector<std::vector<Entry>> cells_;
    engine::FlatIndex<Key, int> locations_;
};

/// The grid's keys that are texts.
const CellIndex<std::string>& GuidCells();

template <typename Visit>
void BattleGrid::ForEachNear(grid_type layer, int x, int y, int sz, Visit visit) {
    GuidCells().ForEachNear(layer, x, y, sz, visit);
}

}  // namespace game
