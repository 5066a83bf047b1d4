#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

/// Whose life a callback or routine is tied to.
class Owner {
public:
    Owner(const Tracked& owner) : handle_(owner.handle()) {}
    Owner(const Tracked* owner) : handle_(owner ? owner->handle() : Handle()) {}
    template <class T>
    Owner(const Ref<T>& owner) : handle_(owner.handle()) {}

    /// For code that touches only static state.
    static constexpr Owner Forever() { return Owner(); }

    bool IsAlive() const { return !handle_ || handle_->IsAlive(); }
    bool operator==(const Owner&) const = default;

private:
    constexpr Owner() = default;

    std::optional<Handle> handle_;
};

inline constexpr Owner kForever = Owner::Forever();

template <class Signature = void()>
class Callback;

/// A stored function that is skipped once its owner is gone:
/// `{this, &Panel::Close}`, `{this, [this] { ... }}` or `{kForever, &Static}`.
template <class... Args>
class Callback<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    Callback() = default;
    Callback(std::nullptr_t) {}
    Callback(Owner owner, Function function)
        : owner_(owner),
          function_(function ? std::make_shared<const Function>(std::move(function)) : nullptr) {}
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*, Args...> Callback(
        T* owner, Method method)
        : Callback(owner, [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); }) {}

    /// There is a function and its owner is alive.
    explicit operator bool() const { return function_ && owner_.IsAlive(); }

    /// The function may replace or destroy this very Callback while it runs.
    void operator()(Args... args) const {
        if (!*this) return;
        const std::shared_ptr<const Function> running = function_;
        (*running)(std::forward<Args>(args)...);
    }

    Owner owner() const { return owner_; }

private:
    Owner owner_ = kForever;
    std::shared_ptr<const Function> function_;
};

}  // namespace engine
