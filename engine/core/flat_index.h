#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Spreads a key over 64 bits: an integer by a multiple of the golden ratio, a text by FNV-1a first.
template <typename Key>
struct FlatHash;

template <std::integral Key>
struct FlatHash<Key> {
    std::uint64_t operator()(Key key) const {
        return static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ULL;
    }
};

template <>
struct FlatHash<std::string> {
    std::uint64_t operator()(std::string_view text) const {
        std::uint64_t hash = 0xCBF29CE484222325ULL;
        for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001B3ULL;
        return hash * 0x9E3779B97F4A7C15ULL;
    }
};

/// A map from keys to small values for look-ups in hot loops: one array of slots, searched from the key's
/// place onwards, with no node to follow and no division. It is never walked, so its order is nobody's
/// concern. Values move when the index grows or a key is erased: hold keys, not pointers.
template <typename Key, typename Value, typename Hash = FlatHash<Key>>
class FlatIndex {
public:
    /// Null when the key is absent. Valid until the index next changes.
    Value* find(const Key& key) {
        const std::size_t i = SlotOf(key);
        return i == kNowhere ? nullptr : &slots_[i].value;
    }
    const Value* find(const Key& key) const {
        const std::size_t i = SlotOf(key);
        return i == kNowhere ? nullptr : &slots_[i].value;
    }
    bool contains(const Key& key) const { return SlotOf(key) != kNowhere; }

    /// Adds the key with `value` unless it is there; either way gives its value, and whether it was added.
    std::pair<Value*, bool> try_emplace(const Key& key, Value value) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        std::size_t i = Home(key);
        for (; slots_[i].used; i = Next(i)) {
            if (slots_[i].key == key) return {&slots_[i].value, false};
        }
        slots_[i] = {key, std::move(value), true};
        ++size_;
        return {&slots_[i].value, true};
    }

    /// False when the key was absent.
    bool erase(const Key& key) {
        std::size_t hole = SlotOf(key);
        if (hole == kNowhere) return false;
        // Each key after the hole that could have stood in it moves back, so that no search stops short.
        for (std::size_t i = Next(hole); slots_[i].used; i = Next(i)) {
            if (Distance(Home(slots_[i].key), i) >= Distance(hole, i)) {
                slots_[hole] = std::move(slots_[i]);
                hole = i;
            }
        }
        slots_[hole] = {};
        --size_;
        return true;
    }

    void clear() {
        slots_.clear();
        size_ = 0;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    static constexpr std::size_t kNowhere = SIZE_MAX;

    std::size_t Home(const Key& key) const { return Hash{}(key) >> shift_; }
    std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }
    /// How many steps on from `from` the slot `to` lies, round the end.
    std::size_t Distance(std::size_t from, std::size_t to) const { return (to - from) & (slots_.size() - 1); }

    std::size_t SlotOf(const Key& key) const {
        if (slots_.empty()) return kNowhere;
        for (std::size_t i = Home(key);; i = Next(i)) {
            if (!slots_[i].used) return kNowhere;
            if (slots_[i].key == key) return i;
        }
    }

    /// Doubles the slots, which stay at most half full.
    void Grow() {
        constexpr std::size_t kFirstSize = 16;
        std::vector<Slot> old(std::max(kFirstSize, slots_.size() * 2));
        old.swap(slots_);
        shift_ = 64 - std::countr_zero(slots_.size());
        size_ = 0;
        for (Slot& slot : old) {
            if (slot.used) try_emplace(slot.key, std::move(slot.value));
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 0;  ///< Takes the top bits of a hash, as many as index the slots.
};

}  // namespace engine
