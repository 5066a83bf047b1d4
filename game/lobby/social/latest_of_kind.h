#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

namespace game {

/// Appends `entry` to a list, oldest first, that holds at most `most` entries of each kind: when it holds
/// that many of the new entry's kind already, the oldest of them goes. `same_kind` tells an entry of that
/// kind.
template <class List, class SameKind>
void AppendKeepingLatest(List& list, typename List::value_type entry, std::ptrdiff_t most,
                         SameKind same_kind) {
    if (std::ranges::count_if(list, same_kind) >= most) list.erase(std::ranges::find_if(list, same_kind));
    list.push_back(std::move(entry));
}

}  // namespace game
