/*
 * Unsubscribing walks the whole channel map and compares shared pointers by identity; an emptied
 * channel keeps its entry.
 */
#include "host/core/subjects.h"

#include <algorithm>

namespace Tavrin {

void SubjectManager::Remove(const std::shared_ptr<ISubscribe>& subscription) {
    for (auto& [_, list] : _subs) {
        if (const auto found = std::ranges::find(list, subscription); found != list.end()) list.erase(found);
    }
}

}  // namespace Tavrin
