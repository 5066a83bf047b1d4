/*
 * Reads an argument as text whatever number type it holds, and builds the exception for a wrong
 * type.
 */
#include "game/shell/params.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace game {
namespace {

template <class... Types>
std::optional<std::string> FormatOneOf(const std::any& value) {
    // Types must match exactly and the listed ones differ, so at most one sets the text; it stays
    // empty for the others.
    std::optional<std::string> text;
    ((value.type() == typeid(Types) ? void(text = fmt::to_string(std::any_cast<Types>(value))) : void()),
     ...);
    return text;
}

}  // namespace

std::string Params::Text(size_t index) const {
    if (!Has(index)) return {};
    const auto number =
        FormatOneOf<int32_t, uint32_t, int64_t, uint64_t, float, double>(values_[index].value());
    // What is neither a listed number nor a text, a bool for instance, throws through Get.
    return number ? *number : Get<std::string>(index);
}

void Params::Fail(size_t index, const std::type_info& wanted) const {
    // An index past the end and a `nullptr` argument both read as "absent".
    const std::string found = Has(index) ? engine::TypeName(values_[index].value().type()) : "absent";
    throw std::invalid_argument(
        fmt::format("argument {} should be {} but is {}", index, engine::TypeName(wanted), found));
}

}  // namespace game
