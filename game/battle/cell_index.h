#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/flat_index.h"
#include "game/battle/battle_grid.h"

namespace game {

/// Which keys lie in which cell of the spatial grid. A key belongs to one layer and one cell. Beside each key
/// its cell keeps a tag worked out from the key alone, for those who visit it.
template <typename Key, typename Tag>
class CellIndex {
public:
    using TagOf = Tag (*)(const Key&);

    CellIndex() = default;
    CellIndex(int width, int height, TagOf tag_of)
        : width_(width), height_(height), cells_(width * height), tag_of_(tag_of) {}

    bool Add(grid_type layer, const Key& key, int x, int y) {
        const int cell = CellOf(x, y);
        if (cell < 0) return false;
        const auto [location, is_new] = locations_.try_emplace(key, cell);
        if (!is_new) {
            if (*location == cell) return false;
            Erase(*location, layer, key);
            *location = cell;
        }
        cells_[cell].push_back({layer, key, tag_of_(key)});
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

    /// Forgets where the key is. False when its cell held nothing of the layer.
    bool Remove(grid_type layer, const Key& key) {
        const int* location = locations_.find(key);
        if (!location) return true;
        const bool holds_layer = std::ranges::any_of(
            cells_[*location], [layer](const Entry& entry) { return entry.layer == layer; });
        Erase(*location, layer, key);
        locations_.erase(key);
        return holds_layer;
    }

    /// The layer's keys in the square of cells that covers `reach` around the point, unsorted.
    std::vector<Key> Near(grid_type layer, int x, int y, int reach) const {
        std::vector<Key> keys;
        ForEachNear(layer, x, y, reach, [&keys](const Key& key, const Tag&) { keys.push_back(key); });
        return keys;
    }

    /// Calls `visit` with each key that `Near` gives, in its order, and its tag.
    template <typename Visit>
    void ForEachNear(grid_type layer, int x, int y, int reach, Visit visit) const {
        const int span = reach / kCellSize + 1;
        const int first_column = std::max(x / kCellSize - span, 0);
        const int last_column = std::min(x / kCellSize + span, width_ - 1);
        const int last_row = std::min(y / kCellSize + span, height_ - 1);
        for (int row = std::max(y / kCellSize - span, 0); row <= last_row; ++row) {
            for (int column = first_column; column <= last_column; ++column) {
                for (const Entry& entry : cells_[column + width_ * row]) {
                    if (entry.layer == layer) visit(entry.key, entry.tag);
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
        Tag tag;
    };

    void Erase(int cell, grid_type layer, const Key& key) {
        std::erase_if(cells_[cell],
                      [&](const Entry& entry) { return entry.layer == layer && entry.key == key; });
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::vector<Entry>> cells_;
    engine::FlatIndex<Key, int> locations_;
    TagOf tag_of_ = nullptr;
};

/// The grid's keys that are texts, each tagged with `GuidNumber`.
const CellIndex<std::string, std::uint64_t>& GuidCells();

template <typename Visit>
void BattleGrid::ForEachNear(grid_type layer, int x, int y, int sz, Visit visit) {
    GuidCells().ForEachNear(layer, x, y, sz, visit);
}

}  // namespace game
