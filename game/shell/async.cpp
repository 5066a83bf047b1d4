/*
 * Runs chains of steps in which each step is handed a next signal and the following one waits
 * until it is called. WaitNext starts or queues a step, Next passes the turn on, and the other
 * step methods are built on these two. Timed waits run as routines on AsyncManager, which also
 * runs the callbacks that MainThread leaves in its mailbox.
 */
#include "game/shell/async.h"

#include <deque>

#include "engine/core/guard.h"
#include "engine/core/launch_resets.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/shell/trace_log.h"

namespace game {

const bool AsyncManager::kReset = engine::LaunchResets::Keep("AsyncManager", _instance);

namespace {

Routine WaitThen(Routine wait, Async::Signal next) {
    co_await wait;
    next();
}

Routine Once(engine::WaitAwaiter wait) { co_await wait; }

Routine Frames(int count) {
    for (int i = 0; i < count; ++i) co_await engine::NextFrame();
}

Routine UntilOrTimeout(std::function<bool()> condition, float timeout) {
    // The condition is tested first, so one that already holds costs no frame. With a timeout of 1
    // and frames of 0.4 s, elapsed goes 0.4, 0.8, 1.2 and the third failed test gives up. That is
    // a normal return, so the chain still goes on.
    for (float elapsed = 0; !condition();) {
        elapsed += engine::Time::delta();
        if (elapsed > timeout) {
            D::LogError("[CAsync:When]A WHEN Timeout!!!");
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace

Ref<AsyncManager> AsyncManager::Instance() {
    if (!engine::World::Exists() || engine::World::Current().quit_requested()) return nullptr;
    if (!_instance) {
        Object& holder = Object::Create("[AsyncManager]");
        holder.KeepAcrossScenes();
        _instance = holder.AddComponent<AsyncManager>();
    }
    return _instance;
}

void AsyncManager::OnUpdate() {
    std::vector<Action> due;
    {
        const std::lock_guard lock(mailbox_->mutex);
        // Callbacks are taken out under the lock but run after it is released: one that calls
        // MainThread locks the same mutex and would deadlock otherwise. What it adds runs on the
        // next update.
        due.swap(mailbox_->MainThreadCallbacks);
    }
    for (const Action& callback : due) engine::Guard("a main-thread callback", callback);
}

// _canNext means that no step is running. The mailbox is held here so that MainThread need not go
// through AsyncManager::Instance() on another thread.
struct Async::Chain {
    std::deque<AsyncWaitNextDelegate> _cacheCallbacks;
    bool _canNext = true;
    bool finished = false;
    std::shared_ptr<AsyncManager::Mailbox> mailbox;
};

Async::Async() : chain_(std::make_shared<Chain>()) {
    if (const Ref<AsyncManager> manager = AsyncManager::Instance()) chain_->mailbox = manager->mailbox();
}

Async Async::Then(Action callback) {
    return WaitNext([callback](Signal next) {
        callback();
        next();
    });
}

Async Async::Then(AsyncDelegateAction::AsyncThenDelegate thenFunc) { return WaitNext(std::move(thenFunc)); }

// A callback, by value as the checks allow callbacks; the alias hides it from them.
Async Async::Then(
    AsyncDelegateAction::AsyncThenDelegateEvent thenFunc) {  // NOLINT(performance-unnecessary-value-param)
    // Weak, or a step that never gets its turn would keep its own chain alive.
    const Signal kill = [weak = std::weak_ptr(chain_)] {
        if (const auto chain = weak.lock()) chain->_cacheCallbacks.clear();
    };
    // After kill the step must still call next, or the chain is never marked finished.
    return WaitNext([thenFunc, kill](Signal next) { thenFunc(std::move(next), kill); });
}

Async Async::WaitForSeconds(float time) {
    return WaitFor([time] { return Once(engine::Seconds(time)); });
}

Async Async::WaitForFrames(int frameCount) {
    return WaitFor([frameCount] { return Frames(frameCount); });
}

Async Async::WaitForEndOfFrame() {
    return WaitFor([] { return Once(engine::EndOfFrame()); });
}

Async Async::When(std::function<bool()> retBool, float timeout) {
    return WaitFor([retBool, timeout] { return UntilOrTimeout(retBool, timeout); });
}

// Takes a function rather than a routine, so that the wait is created when its turn comes and not
// while the chain is being built.
Async Async::WaitFor(std::function<Routine()> wait) {
    return WaitNext([wait](Signal next) { AsyncManager::Instance()->StartRoutine(WaitThen(wait(), next)); });
}

Async Async::MainThread(Action callback) {
    // Without a mailbox, as when the chain was made while quitting, the callback is dropped.
    if (const auto& mailbox = chain_->mailbox) {
        const std::lock_guard lock(mailbox->mutex);
        mailbox->MainThreadCallbacks.push_back(std::move(callback));
    }
    return *this;
}

// A chain that was never given a step does not count as finished, so awaiting it does not end by
// itself.
Routine Async::WaitFinish() const {
    return engine::Until([chain = chain_] { return chain->finished; });
}

void Async::Cancel() { chain_->_cacheCallbacks.clear(); }

Async Async::WaitNext(AsyncWaitNextDelegate step) {
    // The turn is claimed before the step runs, because the step may call next at once and free it
    // again.
    if (std::exchange(chain_->_canNext, false)) {
        step([chain = *this]() mutable { chain.Next(); });
    } else {
        chain_->_cacheCallbacks.push_back(std::move(step));
    }
    return *this;
}

void Async::Next() {
    // Must precede WaitNext below, which would otherwise put the step back in the queue.
    chain_->_canNext = true;
    if (chain_->_cacheCallbacks.empty()) return SetFinished(true);
    // Removed from the queue before it runs, since it may re-enter Next.
    AsyncWaitNextDelegate step = std::move(chain_->_cacheCallbacks.front());
    chain_->_cacheCallbacks.pop_front();
    WaitNext(std::move(step));
}

bool Async::IsFinished() const { return chain_->finished; }

void Async::SetFinished(bool finished) { chain_->finished = finished; }

}  // namespace game
