#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "host/core/action.h"

namespace Tavrin {

/// A value that tells its listeners each time it is set, equal or not.
template <class T>
class Varable {
public:
    using Callback = Action<void(T)>;

    Varable() = default;
    explicit Varable(T value) : _value(std::move(value)) {}

    const T& GetValue() const { return _value; }
    void SetValue(T value) {
        _value = std::move(value);
        const auto listeners = _action;
        for (const Callback& callback : listeners) callback(_value);
    }
    const T& value() const { return GetValue(); }
    void set_value(T value) { SetValue(std::move(value)); }

    /// A callback registered twice is called twice.
    void Register(Callback callback) { _action.push_back(std::move(callback)); }
    /// Its last registration.
    void Unregister(const Callback& callback) {
        const auto found = std::find(_action.rbegin(), _action.rend(), callback);
        if (found != _action.rend()) _action.erase(std::next(found).base());
    }

    operator const T&() const { return _value; }

protected:
    T _value{};
    std::vector<Callback> _action;
};

namespace detail {

/// The typed holders' operators store into the left holder, which tells its listeners, and return it.
// A temporary on the left is stored into too, and handed back by value.
#define TAVRIN_VARABLE_OPERATOR(op, Rule)                                    \
    friend Holder& operator op(Holder& a, const Holder& b) {                 \
        return a.Store(Holder::Rule(a.GetValue(), b.GetValue()));            \
    }                                                                        \
    friend Holder operator op(Holder&& a, const Holder& b) {                 \
        return std::move(a.Store(Holder::Rule(a.GetValue(), b.GetValue()))); \
    }

template <class Holder, class T>
struct VarableOperators {
    TAVRIN_VARABLE_OPERATOR(+, Add)
    TAVRIN_VARABLE_OPERATOR(-, Subtract)
    friend bool operator==(const Holder& a, const Holder& b) { return a.GetValue() == b.GetValue(); }
    friend bool operator!=(const Holder& a, const Holder& b) { return !(a == b); }
};

template <class Holder, class T>
struct VarableArithmetic : VarableOperators<Holder, T> {
    TAVRIN_VARABLE_OPERATOR(*, Multiply)
    TAVRIN_VARABLE_OPERATOR(/, Divide)
};

#undef TAVRIN_VARABLE_OPERATOR

}  // namespace detail

// The holder is a type, which no parentheses may enclose.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAVRIN_VARABLE_BASICS(Holder, T)                    \
    Holder() = default;                                     \
    explicit Holder(T value) : Varable(std::move(value)) {} \
    Holder& Store(T value) {                                \
        SetValue(std::move(value));                         \
        return *this;                                       \
    }
// NOLINTEND(bugprone-macro-parentheses)

/// Saturates at 0 and 255.
class ByteVarable : public Varable<std::uint8_t>, detail::VarableArithmetic<ByteVarable, std::uint8_t> {
public:
    TAVRIN_VARABLE_BASICS(ByteVarable, std::uint8_t)
    static std::uint8_t Add(int a, int b) { return static_cast<std::uint8_t>(std::min(a + b, 255)); }
    static std::uint8_t Subtract(int a, int b) { return static_cast<std::uint8_t>(std::max(a - b, 0)); }
    static std::uint8_t Multiply(int a, int b) { return static_cast<std::uint8_t>(std::min(a * b, 255)); }
    static std::uint8_t Divide(int a, int b) { return static_cast<std::uint8_t>(a / b); }
};

/// Sums, differences and products of signed integers that wrap, worked out in the unsigned type of their
/// size.
template <class T>
struct Wrapping {
    using Bits = std::make_unsigned_t<T>;
    static T Add(T a, T b) { return static_cast<T>(Bits(a) + Bits(b)); }
    static T Subtract(T a, T b) { return static_cast<T>(Bits(a) - Bits(b)); }
    static T Multiply(T a, T b) { return static_cast<T>(Bits(a) * Bits(b)); }
    /// The one quotient that overflows.
    static bool Overflows(T a, T b) { return a == std::numeric_limits<T>::min() && b == -1; }
};

/// Wraps in 32 bits; a negative quotient becomes 0.
class IntVarable : public Varable<std::int32_t>,
                   public Wrapping<std::int32_t>,
                   detail::VarableArithmetic<IntVarable, std::int32_t> {
public:
    TAVRIN_VARABLE_BASICS(IntVarable, std::int32_t)
    static std::int32_t Divide(std::int32_t a, std::int32_t b) {
        // The quotient that overflows is negative, so it becomes 0 like any other.
        return Overflows(a, b) ? 0 : std::max(a / b, 0);
    }
};

/// Wraps in 64 bits.
class LongVarable : public Varable<std::int64_t>,
                    public Wrapping<std::int64_t>,
                    detail::VarableArithmetic<LongVarable, std::int64_t> {
public:
    TAVRIN_VARABLE_BASICS(LongVarable, std::int64_t)
    static std::int64_t Divide(std::int64_t a, std::int64_t b) {
        // Wraps like the other operators rather than overflowing.
        return Overflows(a, b) ? a : a / b;
    }

    /// A holder of 0 to which a holder of 10 was added.
    static LongVarable test() {
        LongVarable sum(0);
        LongVarable ten(10);
        sum + ten;
        return sum;
    }
};

/// Sums, differences and products are held within ±2^31.
class FloatVarable : public Varable<float>, detail::VarableArithmetic<FloatVarable, float> {
public:
    TAVRIN_VARABLE_BASICS(FloatVarable, float)
    static constexpr float kLimit = 2147483648.0f;
    static float Add(float a, float b) { return Clamp(a + b); }
    static float Subtract(float a, float b) { return Clamp(a - b); }
    static float Multiply(float a, float b) { return Clamp(a * b); }
    static float Divide(float a, float b) { return a / b; }

private:
    static float Clamp(float x) { return x != x ? x : std::clamp(x, -kLimit, kLimit); }
};

/// Adds by joining; subtracts by removing every occurrence.
class StringVarable : public Varable<std::string>, detail::VarableOperators<StringVarable, std::string> {
public:
    TAVRIN_VARABLE_BASICS(StringVarable, std::string)
    static std::string Add(const std::string& a, const std::string& b) { return a + b; }
    static std::string Subtract(std::string a, const std::string& b) {
        if (b.empty()) throw std::invalid_argument("String cannot be of zero length. (Parameter 'oldValue')");
        for (auto at = a.find(b); at != std::string::npos; at = a.find(b, at)) a.erase(at, b.size());
        return a;
    }
};

#undef TAVRIN_VARABLE_BASICS

}  // namespace Tavrin
