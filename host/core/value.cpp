/*
 * Supplies the text of objects, numbers and failures that Value's ToText relies on.
 */
#include "host/core/value.h"

#include <fmt/format.h>

namespace Tavrin {

std::string Instance::ToString() const { return engine::TypeName(typeid(*this)); }

std::string TextOfNumber(double number) { return fmt::format("{}", number); }

std::string TextOf(const std::exception_ptr& failure) {
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        // The caught reference is polymorphic, so typeid names the class actually thrown, not
        // std::exception.
        return engine::TypeName(typeid(exception)) + ": " + exception.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace Tavrin
