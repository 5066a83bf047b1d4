#pragma once

#include <memory>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/guard.h"
#include "engine/core/subscription.h"

namespace engine {

/// A list of listeners that may change, or be destroyed, while it is walked.
/// A copy starts with no listeners, so a cloned widget does not call its model's.
template <class... Args>
class Event {
public:
    using Listener = Callback<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;

    /// Listens for as long as the listener's owner lives.
    void Add(Listener listener) { Append(std::move(listener)); }

    /// Listens until the result is dropped, which may be after the event is gone.
    Subscription Subscribe(Listener listener) {
        return Subscription([entry = std::weak_ptr(Append(std::move(listener)))] {
            if (const auto live = entry.lock()) *live = nullptr;
        });
    }

    /// Calls the listeners in the order they were added; one that throws does not stop the rest.
    /// Listeners added meanwhile wait for the next time.
    void Emit(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& listener : snapshot) Guard("an event listener", [&] { (*listener)(args...); });
    }

private:
    const std::shared_ptr<Listener>& Append(Listener listener) {
        std::erase_if(listeners_, [](const auto& entry) { return !*entry; });
        return listeners_.emplace_back(std::make_shared<Listener>(std::move(listener)));
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace engine
