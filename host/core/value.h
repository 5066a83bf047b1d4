#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "host/core/failures.h"

namespace Tavrin {

/// Root of the launcher's own classes, so that a value holding a derived one can be asked for its base.
class Instance {
public:
    virtual ~Instance() = default;
    virtual std::string ToString() const;
};

/// An object of any kind, or none: event data, task results and the set-up lists of components.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(const char* text) : Value(std::string(text)) {}
    // The constraint keeps a Value itself out, so copies and moves still reach their own constructors.
    template <class T>
    requires(!std::same_as<std::decay_t<T>, Value> && !std::same_as<std::decay_t<T>, std::nullptr_t>)
        Value(T&& value)  // NOLINT(bugprone-forwarding-reference-overload)
        : content_(std::make_shared<Holder<std::decay_t<T>>>(std::forward<T>(value))) {}

    bool has_value() const { return content_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    /// typeid(void) for none.
    const std::type_info& type() const { return content_ ? content_->type() : typeid(void); }

    /// Holds exactly a T, or a shared pointer to a class derived from T's pointee.
    template <class T>
    bool Is() const {
        if (TryGet<T>()) return true;
        if constexpr (IsSharedInstance<T>()) {
            return CastShared<T>() != nullptr;
        } else {
            return false;
        }
    }

    /// The T held, or null when there is none or it is of another type.
    template <class T>
    const T* TryGet() const {
        if (!content_ || content_->type() != typeid(T)) return nullptr;
        return &static_cast<const Holder<T>&>(*content_).value;
    }

    /// None stays none (T's default); a value of another type is a cast failure.
    template <class T>
    T As() const {
        if (!content_) return T{};
        if (const T* held = TryGet<T>()) return *held;
        if constexpr (IsSharedInstance<T>()) {
            if (T cast = CastShared<T>()) return cast;
        }
        throw InvalidCastException("Unable to cast object of type '" + engine::TypeName(type()) +
                                   "' to type '" + engine::TypeName(typeid(T)) + "'.");
    }

    /// The text a log line shows: empty for none.
    std::string ToText() const { return content_ ? content_->ToText() : std::string(); }

private:
    struct Content {
        virtual ~Content() = default;
        virtual const std::type_info& type() const = 0;
        virtual std::string ToText() const = 0;
        virtual std::shared_ptr<Instance> instance() const { return nullptr; }
    };

    template <class T>
    struct Holder final : Content {
        explicit Holder(T held) : value(std::move(held)) {}
        const std::type_info& type() const override { return typeid(T); }
        std::string ToText() const override;
        std::shared_ptr<Instance> instance() const override {
            if constexpr (requires { std::static_pointer_cast<Instance>(value); }) {
                return std::static_pointer_cast<Instance>(value);
            } else {
                return nullptr;
            }
        }
        T value;
    };

    template <class T>
    static constexpr bool IsSharedInstance() {
        if constexpr (requires { typename T::element_type; }) {
            return std::same_as<T, std::shared_ptr<typename T::element_type>> &&
                   std::derived_from<typename T::element_type, Instance>;
        } else {
            return false;
        }
    }

    template <class T>
    T CastShared() const {
        if (!content_) return nullptr;
        return std::dynamic_pointer_cast<typename T::element_type>(content_->instance());
    }

    std::shared_ptr<const Content> content_;
};

/// An object array.
using Objects = std::vector<Value>;

/// A value's text: strings as they are, numbers and booleans as the log writes them, launcher objects by
/// ToString, anything else by its type's name.
template <class T>
std::string TextOfValue(const T& value);

std::string TextOfNumber(double number);

template <class T>
std::string Value::Holder<T>::ToText() const {
    return TextOfValue(value);
}

template <class T>
std::string TextOfValue(const T& value) {
    if constexpr (std::same_as<T, std::string>) {
        return value;
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return TextOfNumber(static_cast<double>(value));
    } else if constexpr (std::same_as<T, std::exception_ptr>) {
        return TextOf(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (requires { value ? value->ToString() : std::string(); }) {
        return value ? value->ToString() : std::string();
    } else if constexpr (std::derived_from<T, Instance>) {
        return value.ToString();
    } else {
        return engine::TypeName(typeid(T));
    }
}

}  // namespace Tavrin
