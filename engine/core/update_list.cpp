/*
 * Calls one hook on the running components of a list sorted by update order, then drops the
 * entries whose component is gone or left the hook unused.
 */
#include "engine/core/update_list.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace engine {

void UpdateList::Add(Component& component) {
    const int order = component.update_order();
    // A newcomer goes behind its equals: 5 joining 0, 5, 10 lands before the 10.
    entries_.insert(std::ranges::upper_bound(entries_, order, {}, &Entry::order), {component, order});
}

void UpdateList::Run() {
    for (Entry& entry : entries_) {
        Component* component = entry.component.get();
        if (!component || !component->running_) continue;
        try {
            (component->*hook_)();
        } catch (...) {
            ReportException(TypeName(typeid(*component)));
        }
        // Reset as it is read, so the flag speaks for this hook and not for the next list's.
        if (std::exchange(component->hook_unused_, false)) entry.component = nullptr;
    }
    std::erase_if(entries_, [](const Entry& entry) { return !entry.component; });
}

}  // namespace engine
