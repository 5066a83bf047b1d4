#pragma once

#include <string>
#include <typeinfo>

namespace Tavrin {

/// "Tavrin.Game.Entity": the namespaces and the class, joined by dots.
std::string FullNameOf(const std::type_info& type);
/// "Entity": the class alone.
std::string SimpleNameOf(const std::type_info& type);

template <class T>
std::string SimpleNameOf() {
    return SimpleNameOf(typeid(T));
}

}  // namespace Tavrin
