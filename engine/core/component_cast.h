#pragma once

#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {

/// `dynamic_cast<T*>` for the walks that test every component of the tree each frame. A type's bases are
/// fixed when it is compiled, so the answer is worked out once for each type met, where a dynamic_cast that
/// fails compares the names of every class on the way.
template <class T>
requires std::derived_from<T, Component> T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    // Per thread, as templates are loaded beside the frame too.
    thread_local std::unordered_map<const std::type_info*, bool> is_a;
    const auto [known, added] = is_a.try_emplace(&typeid(*component), false);
    if (added) known->second = dynamic_cast<T*>(component) != nullptr;
    return known->second ? static_cast<T*>(component) : nullptr;
}

template <class T>
requires std::derived_from<T, Component>
const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
