#pragma once

#include <any>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/shell/engine_names.h"

namespace game {

class Params;

/// One argument of any type. Every kind of text is stored as a std::string, and `nullptr` as nothing.
class Param {
public:
    Param(std::nullptr_t) {}

    template <class T>
    requires(!std::same_as<T, Param> && !std::same_as<T, Params>) Param(T value) {
        static_assert(!std::invocable<T> || std::same_as<T, Action>,
                      "name the owner: {this, [this] { ... }}");
        if constexpr (std::convertible_to<T, std::string_view>) {
            value_ = std::string(std::move(value));
        } else {
            value_ = std::move(value);
        }
    }

    /// An Action: `{this, &Panel::Buy}`.
    template <class Owner, class Function>
    requires std::constructible_from<Action, Owner, Function> Param(Owner owner, Function function)
        : value_(Action(owner, std::move(function))) {}

    const std::any& value() const { return value_; }

private:
    std::any value_;
};

/// The arguments of a panel or a local message: `{"Buy it?", "Yes", {this, &Shop::Buy}, "No"}`.
/// Each is read back as exactly the type that was put in.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<Param> values) : values_(values) {}

    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    void push_back(Param value) { values_.push_back(std::move(value)); }

    /// The argument is there and is not `nullptr`.
    bool Has(size_t index) const { return index < size() && values_[index].value().has_value(); }

    template <class T>
    bool Is(size_t index) const {
        return Has(index) && values_[index].value().type() == typeid(T);
    }

    /// Throws `std::invalid_argument`, naming both types, unless the argument is a T.
    template <class T>
    const T& Get(size_t index) const {
        if (!Is<T>(index)) Fail(index, typeid(T));
        return *std::any_cast<T>(&values_[index].value());
    }

    /// An optional argument. One of the wrong type still throws.
    template <class T>
    T Or(size_t index, T fallback = T()) const {
        return Has(index) ? Get<T>(index) : fallback;
    }

    /// A text or a number as text; empty when the argument is absent.
    std::string Text(size_t index) const;

private:
    [[noreturn]] void Fail(size_t index, const std::type_info& wanted) const;

    std::vector<Param> values_;
};

}  // namespace game
