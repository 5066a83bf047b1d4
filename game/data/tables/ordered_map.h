#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>

namespace game {

/// A map that enumerates its (key, value) pairs in the order their keys first arrived, which the lockstep
/// battle relies on. Values keep their addresses until `Clear`.
template <class Key, class Value>
class OrderedMap {
public:
    /// Null when the key is absent.
    const Value* Find(const Key& key) const {
        const auto found = places_.find(key);
        return found == places_.end() ? nullptr : &entries_[found->second].second;
    }

    bool contains(const Key& key) const { return places_.contains(key); }

    /// Throws std::out_of_range when the key is absent.
    const Value& at(const Key& key) const { return entries_[places_.at(key)].second; }

    /// The value of `key`, added last with its defaults when absent.
    Value& operator[](const Key& key) {
        const auto [place, added] = places_.try_emplace(key, entries_.size());
        if (added) entries_.emplace_back(key, Value{});
        return entries_[place->second].second;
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
    std::unordered_map<Key, std::size_t> places_;
};

}  // namespace game
