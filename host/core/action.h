#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Tavrin {

/// Who a callback is: the object it is bound to and the function it calls. Two callbacks made apart from
/// the same function and object are equal, so a later removal finds the registration.
struct CallbackIdentity {
    const void* target = nullptr;
    std::type_index function = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> code{};

    bool operator==(const CallbackIdentity&) const = default;
};

template <class Signature>
class Action;

/// A callback with an identity: a free function, a member function bound to an object, or a function object
/// (with an optional target). Empty when made from nothing.
template <class R, class... Args>
class Action<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Action() = default;
    Action(std::nullptr_t) {}

    /// A free function or a function object; a function object is identified by its type.
    template <class F>
    requires(!std::same_as<std::decay_t<F>, Action> && !std::same_as<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, Args...>) Action(F function)
        : Action(nullptr, std::move(function)) {}

    /// A function object bound to `target`, which makes it distinct from the same code bound elsewhere.
    template <class F>
    requires(std::is_invocable_r_v<R, F&, Args...> && !std::is_member_function_pointer_v<F>)
        Action(const void* target, F function) {
        if constexpr (std::is_pointer_v<F> || std::same_as<F, Function>) {
            if (!function) return;
        }
        identity_.target = target;
        identity_.function = typeid(F);
        if constexpr (std::is_pointer_v<F>) std::memcpy(identity_.code.data(), &function, sizeof(function));
        function_ = std::move(function);
    }

    /// `{this, &Panel::OnEvent}`.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_r_v<R, Method, T*, Args...>
    Action(T* target, Method method) {
        identity_.target = target;
        identity_.function = typeid(Method);
        static_assert(sizeof(Method) <= sizeof(identity_.code));
        std::memcpy(identity_.code.data(), &method, sizeof(method));
        function_ = [target, method](Args... args) -> R {
            return (target->*method)(std::forward<Args>(args)...);
        };
    }

    /// Runs `function` under the identity of `caller`, for a facade that adapts a caller's callback.
    template <class Other>
    static Action Adapt(const Other& caller, Function function) {
        Action adapted;
        if (!caller) return adapted;
        adapted.identity_ = caller.identity();
        adapted.function_ = std::move(function);
        return adapted;
    }

    explicit operator bool() const { return static_cast<bool>(function_); }
    R operator()(Args... args) const { return function_(std::forward<Args>(args)...); }

    const CallbackIdentity& identity() const { return identity_; }
    /// Same function on the same target.
    friend bool operator==(const Action& a, const Action& b) { return a.identity_ == b.identity_; }

private:
    CallbackIdentity identity_;
    Function function_;
};

}  // namespace Tavrin
