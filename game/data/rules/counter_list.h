#pragma once

#include <google/protobuf/repeated_field.h>

#include <algorithm>

namespace game::rules {

using IntList = google::protobuf::RepeatedField<int>;

/// The count that stands beside `id` in two parallel lists; 0 when there is none.
inline int CountOf(const IntList& ids, const IntList& counts, int id) {
    const auto place = std::find(ids.begin(), ids.end(), id) - ids.begin();
    return place < std::min(ids.size(), counts.size()) ? counts[static_cast<int>(place)] : 0;
}

/// Two parallel lists of a stored record, seen as counts by id.
class CounterList {
public:
    /// Lists of unequal length are made parallel, with 0 for each missing count.
    CounterList(IntList* ids, IntList* counts) : ids_(*ids), counts_(*counts) {
        counts_.Resize(ids_.size(), 0);
    }

    /// Null when `id` is not listed.
    int* Find(int id) {
        const auto found = std::find(ids_.begin(), ids_.end(), id);
        return found == ids_.end() ? nullptr : &counts_[static_cast<int>(found - ids_.begin())];
    }

    /// The count of `id`, listed last with 0 when absent.
    int& operator[](int id) {
        if (int* count = Find(id)) return *count;
        ids_.Add(id);
        counts_.Add(0);
        return counts_[counts_.size() - 1];
    }

    /// Adds to every entry of `id`, as a record from the server may list an id more than once. False when
    /// there is none.
    bool AddToEach(int id, int num) {
        bool found = false;
        for (int place = 0; place < ids_.size(); ++place) {
            if (ids_[place] != id) continue;
            counts_[place] += num;
            found = true;
        }
        return found;
    }

    /// Takes `num` from every entry of `id`, and drops each that falls below 1.
    void SubtractFromEach(int id, int num) {
        ForEachFromLast(id, [&](int place) {
            if ((counts_[place] -= num) < 1) RemoveAt(place);
        });
    }

    /// The first entry of `id` goes; the last entry moves into its place.
    void RemoveFirst(int id) {
        if (const auto found = std::find(ids_.begin(), ids_.end(), id); found != ids_.end()) {
            RemoveAt(static_cast<int>(found - ids_.begin()));
        }
    }

    /// Every entry of `id` goes, the last entry moving into each freed place.
    void Remove(int id) {
        ForEachFromLast(id, [&](int place) { RemoveAt(place); });
    }

private:
    /// From the last, so that an entry moved into a freed place has been seen already.
    void ForEachFromLast(int id, const auto& visit) {
        for (int place = ids_.size() - 1; place >= 0; --place) {
            if (ids_[place] == id) visit(place);
        }
    }

    void RemoveAt(int place) {
        for (IntList* list : {&ids_, &counts_}) {
            list->SwapElements(place, list->size() - 1);
            list->RemoveLast();
        }
    }

    IntList& ids_;
    IntList& counts_;
};

}  // namespace game::rules
