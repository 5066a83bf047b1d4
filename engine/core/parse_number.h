#pragma once

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// The whole of `text` as a decimal number, whatever the locale. A sign and surrounding blanks are allowed.
template <class Number>
std::optional<Number> TryParseNumber(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);

    // from_chars takes no "+", and would take "inf" and "nan".
    const std::string_view digits = text.substr(text.starts_with('+') || text.starts_with('-') ? 1 : 0);
    if (digits.find_first_of("0123456789.") != 0) return std::nullopt;
    if (text.starts_with('+')) text = digits;

    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The same for text that must be a number: throws `std::invalid_argument` otherwise.
template <class Number>
Number ParseNumber(std::string_view text) {
    if (const std::optional<Number> number = TryParseNumber<Number>(text)) return *number;
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a valid number");
}

}  // namespace engine
