#pragma once

#include <cstddef>
#include <vector>

#include "game/shell/prelude.h"

namespace game {

/// The rows of a list, cloned from one model and reused in list order at every listing.
class RowPool {
public:
    /// Hides every row, before a new listing.
    void HideAll();
    /// Row `index` of the listing, at scale 1 and shown; cloned from `model` under `parent` while the pool
    /// holds fewer rows. It may still show what it showed before.
    Object& Take(std::size_t index, const Object& model, Object& parent);

    std::size_t size() const { return rows_.size(); }
    Object& operator[](std::size_t index) const { return *rows_.at(index); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<Ref<Object>> rows_;
};

}  // namespace game
