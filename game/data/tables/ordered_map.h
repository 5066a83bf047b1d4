#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>

#include "engine/core/flat_index.h"

namespace game {

/// A map that enumerates its (key, value) pairs in the order their keys first arrived, which the lockstep
/// battle relies on. Values keep their addresses until `Clear`.
template <class Key, class Value>
class OrderedMap {
public:
    /// Null when the key is absent.
    const Value* Find(const Key& key) const {
        const std::size_t* place = places_.find(key);
        return place ? &entries_[*place].second : nullptr;
    }

    bool contains(const Key& key) const { return places_.contains(key); }

    /// Throws std::out_of_range when the key is absent.
    const Value& at(const Key& key) const {
        const Value* found = Find(key);
        if (!found) throw std::out_of_range("OrderedMap::at");
        return *found;
    }

    /// The value of `key`, added last with its defaults when absent.
    Value& operator[](const Key& key) {
        const auto [place, added] = places_.try_emplace(key, entries_.size());
        if (added) entries_.emplace_back(key, Value{});
        return entries_[*place].second;
    }

    void Clear() {
        entries_.clear();
        places_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::deque<std::pair<const Key, Value>> entries_;
    engine::FlatIndex<Key, std::size_t> places_;
};

}  // namespace game
