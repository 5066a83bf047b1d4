#pragma once

#include <memory>

namespace Tavrin {

/// Drops every manager made so far, so that a new launch in the same process starts afresh.
void ResetSingletons();

namespace detail {
void OnReset(void (*reset)());
}  // namespace detail

/// Base of the launcher's managers: one instance, made on first use. Main thread only, so there is no lock.
template <class T>
class Singleton {
public:
    static T& instance() {
        if (!_instance) {
            _instance = std::make_unique<T>();
            detail::OnReset([] { _instance.reset(); });
        }
        return *_instance;
    }

    /// Drops the instance, so that the next use makes a new one, as a new start of the program would.
    static void Drop() { _instance.reset(); }

    /// A new T each call, not stored.
    static std::unique_ptr<T> Instantiate() { return std::make_unique<T>(); }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace Tavrin
