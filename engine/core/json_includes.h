#pragma once

#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

/// Parses JSON that may hold comments. Throws a ContentError that starts with `name`.
Json ParseJson(std::string_view text, std::string_view name);

/// A JSON number as an integer, as the library's conversion makes it (a fraction cut towards zero, a whole
/// number out of range wrapped), but a fraction that the type cannot hold, which the conversion would make
/// up, throws std::out_of_range. Any other value converts or throws as the library's conversion does.
template <std::integral Integer, class AnyJson>
Integer JsonInteger(const AnyJson& value) {
    if (value.is_number_float()) {
        constexpr double kBelow = static_cast<double>(std::numeric_limits<Integer>::lowest()) - 1;
        constexpr double kAbove = static_cast<double>(std::numeric_limits<Integer>::max()) + 1;
        const double number = value.template get<double>();
        if (!(number > kBelow && number < kAbove))
            throw std::out_of_range("the number " + value.dump() + " is out of range");
    }
    return value.template get<Integer>();
}

/// A JSON value as text: a string as it stands, any other value as it is written.
template <class AnyJson>
std::string JsonText(const AnyJson& value) {
    return value.is_string() ? value.template get<std::string>() : value.dump();
}

/// Reads the asset `path`.json and resolves its "use", "with", "params" and "repeat" members.
Json LoadExpandedJson(const std::string& path);

}  // namespace engine
