/*
 * Implements timed callbacks that are polled through Execute, and the tokens that cancel them. A
 * schedule's constructor places its own cancel method in the token, so cancelling the token sets a
 * flag in the schedule, and later Execute calls return at once. Both kinds of schedule compare
 * RealNow with the moment they last fired.
 */
#include "host/core/schedules.h"

#include <stdexcept>

#include "host/core/failures.h"
#include "host/core/real_now.h"
#include "host/core/singleton.h"

namespace Tavrin {
namespace {

/// A token outlives its schedule: it must not call into one that is gone.
void Release(const std::shared_ptr<ScheduleCancelToken>& token, const Action<void()>& own) {
    // The callback is cleared only while it is still this schedule's own; one registered later by
    // somebody else stays in place.
    if (token && token->cancelCallback == own) token->cancelCallback = nullptr;
}

}  // namespace

void ScheduleCancelToken::Cancel() {
    if (isCancel) throw std::logic_error("the task is already cancelled");
    // Set before the callback runs, so a TryCancel from inside it returns false instead of calling
    // it again.
    isCancel = true;
    if (cancelCallback) cancelCallback();
}

bool ScheduleCancelToken::TryCancel() {
    if (isCancel) return false;
    Cancel();
    return true;
}

void ScheduleCancelToken::Dispose() {
    isCancel = false;
    cancelCallback = nullptr;
}

IntervalTimeSchedule::IntervalTimeSchedule(std::shared_ptr<ScheduleCancelToken> token, float seconds,
                                           Action<void()> action)
    : time(RealNow()), interval(seconds), callback(std::move(action)), cancelToken(std::move(token)) {
    // The token must not be null here, although Dispose later drops it and the other methods allow
    // for that.
    cancelToken->cancelCallback = Action<void()>(this, &IntervalTimeSchedule::CancelSchedule);
}

IntervalTimeSchedule::~IntervalTimeSchedule() {
    Release(cancelToken, Action<void()>(this, &IntervalTimeSchedule::CancelSchedule));
}

void IntervalTimeSchedule::Execute() {
    if (isCompletion_) return;
    // With an interval of 5 and a last firing at 100, a call at 107 fires and the next is due at
    // 112, not 110.
    if (RealNow() - time < interval) return;
    time = RealNow();
    if (callback) callback();
}

void IntervalTimeSchedule::Restart() {
    isCompletion_ = false;
    time = RealNow();
    if (cancelToken) cancelToken->isCancel = false;
}

void IntervalTimeSchedule::Dispose() {
    time = interval = 0;
    callback = nullptr;
    if (cancelToken) cancelToken->cancelCallback = nullptr;
    cancelToken = nullptr;
}

// Counting up runs from 0 to time, counting down from time to 0. The last value can pass the end:
// 10 down by 3 hands out 7, 4, 1 and -2, and completes at -2.
CountDownSchedule::CountDownSchedule(int time, int interval, bool isUp, Action<void(int)> callback,
                                     std::shared_ptr<ScheduleCancelToken> token)
    : target(isUp ? time : 0),
      current(isUp ? 0 : time),
      interval(interval),
      isUp(isUp),
      callback(std::move(callback)),
      cancelToken(std::move(token)) {
    cancelToken->cancelCallback = Action<void()>(this, &CountDownSchedule::CancelSchedule);
}

CountDownSchedule::~CountDownSchedule() {
    Release(cancelToken, Action<void()>(this, &CountDownSchedule::CancelSchedule));
}

void CountDownSchedule::Execute() {
    if (isCanceled) return;
    // With no callback, which is also the state after Dispose, there is nobody to count for, so
    // the schedule completes at once.
    if (!callback) {
        completed = true;
        return;
    }
    if (RealNow() - lastCheckTime < static_cast<float>(interval)) return;
    lastCheckTime = RealNow();
    // The counter wraps rather than overflowing, as the stored 32 bits would.
    const auto step = [](std::int64_t value) {
        // For example, 2147483647 + 1 is summed in 64 bits and comes back as -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    };
    if (isUp) {
        current = step(static_cast<std::int64_t>(current) + interval);
        callback(current);
        completed = current >= target;
    } else {
        current = step(static_cast<std::int64_t>(current) - interval);
        callback(current);
        completed = current <= target;
    }
}

void CountDownSchedule::Dispose() {
    if (cancelToken) {
        cancelToken->isCancel = false;
        cancelToken->cancelCallback = nullptr;
    }
    callback = nullptr;
    cancelToken = nullptr;
}

void TimeWheel::TimingWheelChild::Dispose() { throw NotImplementedException(); }
void TimeWheel::TimingWheelCancelledToken::Dispose() { throw NotImplementedException(); }

}  // namespace Tavrin
