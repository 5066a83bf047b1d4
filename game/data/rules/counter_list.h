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

    /// The last entry moves into the freed place.
    void Remove(int id) {
        for (int place = ids_.size() - 1; place >= 0; --place) {
            if (ids_[place] != id) continue;
            for (IntList* list : {&ids_, &counts_}) {
                list->SwapElements(place, list->size() - 1);
                list->RemoveLast();
            }
        }
    }

private:
    IntList& ids_;
    IntList& counts_;
};

}  // namespace game::rules
