/*
 * Derives dotted class names from the engine's type names, the short form being cut from the full
 * one.
 */
#include "host/core/type_names.h"

#include "engine/core/ref.h"
#include "engine/core/replace_all.h"

namespace Tavrin {

std::string FullNameOf(const std::type_info& type) {
    return engine::ReplaceAll(engine::TypeName(type), "::", ".");
}

std::string SimpleNameOf(const std::type_info& type) {
    std::string name = FullNameOf(type);
    // A template's arguments may hold dots of their own.
    const std::size_t end = name.find('<');
    // Searching back from the '<' makes A.B<C.D> into B<C.D> rather than D>.
    const std::size_t dot = name.rfind('.', end == std::string::npos ? std::string::npos : end);
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace Tavrin
