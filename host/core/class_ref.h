#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "host/core/type_names.h"
#include "host/core/value.h"

namespace Tavrin {

/// A class as a value: its identity, its names and, when it has a parameterless constructor, a way to make
/// one. What the launcher's operations "by class" take.
struct Class {
    std::type_index type = typeid(void);
    std::string name;
    std::string fullName;
    std::function<std::shared_ptr<Instance>()> make;

    template <class T>
    static Class Of() {
        Class c{typeid(T), SimpleNameOf<T>(), FullNameOf(typeid(T)), nullptr};
        if constexpr (std::is_default_constructible_v<T> && std::derived_from<T, Instance>)
            c.make = [] { return std::static_pointer_cast<Instance>(std::make_shared<T>()); };
        return c;
    }

    bool operator==(const Class& other) const { return type == other.type; }
};

/// Whether the object's class is exactly `type`.
inline bool IsExactly(const Instance& object, const Class& type) {
    return std::type_index(typeid(object)) == type.type;
}

}  // namespace Tavrin
