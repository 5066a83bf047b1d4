#pragma once

#include <memory>
#include <typeinfo>

#include "engine/core/launch_resets.h"
#include "engine/core/ref.h"

namespace Tavrin {

/// Base of the launcher's managers: one instance, made on first use. Main thread only, so there is no lock.
/// A new launch drops every instance, through the engine's reset list.
template <class T>
class Singleton {
public:
    static T& instance() {
        if (!_instance) {
            _instance = std::make_unique<T>();
            // After the constructor, so that a manager goes before those that it used while it was made.
            [[maybe_unused]] static const bool kReset =
                engine::LaunchResets::Add(engine::TypeName(typeid(T)), [] { Drop(); });
            // A manager made while the list runs, by another's destructor, is dropped in another round.
            engine::LaunchResets::Remade();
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
