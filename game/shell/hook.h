#pragma once

#include <functional>
#include <utility>

namespace game {

template <class Signature>
class Hook;

/// A call into a later layer: the caller declares it and app/ fills it. Unfilled, it does nothing and returns
/// the result type's default.
template <class Result, class... Args>
class Hook<Result(Args...)> {
public:
    Hook& operator=(std::function<Result(Args...)> target) {
        target_ = std::move(target);
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(target_); }

    Result operator()(Args... args) const {
        return target_ ? target_(std::forward<Args>(args)...) : Result();
    }

private:
    std::function<Result(Args...)> target_;
};

}  // namespace game
