#pragma once

#include <cstdint>
#include <memory>

#include "host/core/action.h"
#include "host/core/singleton.h"

namespace Tavrin {

/// Cancels the one schedule it was made with.
class ScheduleCancelToken {
public:
    /// Replaces the cancel callback.
    void Register(Action<void()> callback) { cancelCallback = std::move(callback); }
    /// Throws when already cancelled.
    void Cancel();
    /// False when already cancelled.
    bool TryCancel();
    void Restart() { isCancel = false; }
    void Dispose();

    bool isCancel = false;
    Action<void()> cancelCallback;
};

/// A timed callback served by the frame pump.
class ISchedule {
public:
    virtual ~ISchedule() = default;
    virtual bool isCompletion() const = 0;
    virtual void Execute() = 0;
    virtual void Restart() = 0;
    virtual void Dispose() = 0;
};

/// Calls its action every `interval` seconds of real time until cancelled. The period runs from the actual
/// firing, so a late frame is not caught up.
class IntervalTimeSchedule : public ISchedule {
public:
    IntervalTimeSchedule(std::shared_ptr<ScheduleCancelToken> token, float seconds, Action<void()> action);
    ~IntervalTimeSchedule() override;

    bool isCompletion() const override { return isCompletion_; }
    void Execute() override;
    void Restart() override;
    void Dispose() override;
    void CancelSchedule() { isCompletion_ = true; }

    float time = 0;
    float interval = 0;
    Action<void()> callback;
    std::shared_ptr<ScheduleCancelToken> cancelToken;

private:
    bool isCompletion_ = false;
};

/// Steps a counter by `interval` every `interval` seconds of real time, handing each value to its callback,
/// until the counter reaches its end.
class CountDownSchedule : public ISchedule {
public:
    CountDownSchedule(int time, int interval, bool isUp, Action<void(int)> callback,
                      std::shared_ptr<ScheduleCancelToken> token);
    ~CountDownSchedule() override;

    bool isCompletion() const override { return completed; }
    void Execute() override;
    void Restart() override {}
    void Dispose() override;
    void CancelSchedule() { isCanceled = true; }
    bool HasCanceled() const { return isCanceled; }

    std::int32_t target = 0;
    std::int32_t current = 0;
    std::int32_t interval = 0;
    bool isUp = false;
    Action<void(int)> callback;
    bool completed = false;
    bool isCanceled = false;
    float lastCheckTime = 0;
    std::shared_ptr<ScheduleCancelToken> cancelToken;
};

/// Reserved for a timing wheel: it schedules nothing yet.
class TimeWheel : public Singleton<TimeWheel> {
public:
    class ITimingWheelExecuted {
    public:
        virtual ~ITimingWheelExecuted() = default;
        virtual void Execut() = 0;
    };
    class SimpleTimingWheelExecuted : public ITimingWheelExecuted {
    public:
        explicit SimpleTimingWheelExecuted(Action<void()> action) : action_(std::move(action)) {}
        template <class T>
        SimpleTimingWheelExecuted(Action<void(T)> action, T argument)
            : action_(Action<void()>::Adapt(action, [action, argument] { action(argument); })) {}
        void Execut() override {
            if (action_) action_();
        }

    private:
        Action<void()> action_;
    };
    struct TimingWheelChild {
        int index = 0;
        int size = 0;
        void Dispose();
    };
    struct TimingWheelCancelledToken {
        void Dispose();
    };
    struct TimingWheelTaskData {
        std::int64_t time = 0;
        std::shared_ptr<TimingWheelCancelledToken> token;
        std::shared_ptr<ITimingWheelExecuted> executed;
    };

    void UpdateTimingWheel() {}
    void Subscribe(std::int64_t /*time*/, std::shared_ptr<ITimingWheelExecuted> /*executed*/) {}
    void Subscribe(std::int64_t time, Action<void()> action) {
        Subscribe(time, std::make_shared<SimpleTimingWheelExecuted>(std::move(action)));
    }
    template <class T>
    void Subscribe(std::int64_t time, Action<void(T)> action, T argument) {
        Subscribe(time, std::make_shared<SimpleTimingWheelExecuted>(std::move(action), std::move(argument)));
    }
};

}  // namespace Tavrin
