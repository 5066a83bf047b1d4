#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// What a call finds when nothing has filled the hook.
enum class WhenEmpty {
    kError,           ///< Wiring has missed it: logged and counted as an exception would be.
    kScreenToCome,    ///< The screen that fills it is not built yet, and there is nothing to tell.
    kWithoutAWindow,  ///< Only a program with a window can do it.
};

/// What every hook has, whatever it calls.
class HookBase {
public:
    HookBase(const HookBase&) = delete;
    HookBase& operator=(const HookBase&) = delete;

    /// "Struct::member".
    std::string_view name() const { return name_; }
    WhenEmpty when_empty() const { return when_empty_; }
    virtual bool filled() const = 0;

    /// Fills every empty hook with a call that does nothing and returns the default: for tests that run a
    /// layer without the layers above it.
    static void StandInForTheLayersAbove();

    /// Every hook of the program, so that a test can check the wiring.
    static std::vector<const HookBase*> All() { return {Registry().begin(), Registry().end()}; }

protected:
    HookBase(std::string_view name, WhenEmpty when_empty) : name_(name), when_empty_(when_empty) {
        Registry().push_back(this);
    }
    ~HookBase() { std::erase(Registry(), this); }

    /// Logs a call that finds nothing filled in, and counts it if that is an error.
    void ReportEmptyCall() const;
    virtual void StandIn() = 0;

private:
    static std::vector<HookBase*>& Registry();

    std::string_view name_;
    WhenEmpty when_empty_;
};

template <class Signature>
class Hook;

/// A call into a later layer: the caller declares it and app/ fills it. A call while it is empty returns the
/// result type's default, and unless the declaration says why it may be empty, it is an error.
template <class Result, class... Args>
class Hook<Result(Args...)> final : public HookBase {
public:
    explicit Hook(std::string_view name, WhenEmpty when_empty = WhenEmpty::kError)
        : HookBase(name, when_empty) {}

    Hook& operator=(std::function<Result(Args...)> target) {
        target_ = std::move(target);
        return *this;
    }

    bool filled() const override { return static_cast<bool>(target_); }
    explicit operator bool() const { return filled(); }

    Result operator()(Args... args) const {
        if (!target_) {
            ReportEmptyCall();
            return Result();
        }
        return target_(std::forward<Args>(args)...);
    }

private:
    void StandIn() override {
        if (!target_) target_ = [](Args...) { return Result(); };
    }

    std::function<Result(Args...)> target_;
};

}  // namespace game
