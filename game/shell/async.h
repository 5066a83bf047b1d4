#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "game/shell/engine_names.h"

namespace game {

/// Hosts the waits of every chain and runs the callbacks handed to the main thread.
class AsyncManager : public Component {
public:
    /// The one structure here that any thread may use.
    struct Mailbox {
        std::mutex mutex;
        std::vector<Action> MainThreadCallbacks;
    };

    /// Created on first use; empty once the application is quitting.
    static Ref<AsyncManager> Instance();
    static Ref<AsyncManager> Init() { return Instance(); }

    void StopAllThreads() {}
    const std::shared_ptr<Mailbox>& mailbox() const { return mailbox_; }

private:
    void OnUpdate() override;

    static inline Ref<AsyncManager> _instance;
    static const bool kReset;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

/// The kinds of step that finish when they choose to, by calling `next`.
struct AsyncDelegateAction {
    using Signal = std::function<void()>;
    using AsyncThenDelegate = Callback<void(Signal next)>;
    /// `kill` drops the steps that are still waiting.
    using AsyncThenDelegateEvent = Callback<void(Signal next, Signal kill)>;
};

/// A chain of steps that run one after another: `Async().WaitForSeconds(0.5f).Then({this, &Panel::Reveal})`.
/// A step added to an idle chain starts at once. Copies are the same chain, and a waiting chain keeps itself
/// alive.
class Async {
public:
    using Signal = AsyncDelegateAction::Signal;
    using AsyncWaitNextDelegate = std::function<void(Signal next)>;

    Async();
    static Async Start() { return {}; }
    static Async Start(Action callback) { return Async().Then(std::move(callback)); }
    static Async Start(AsyncDelegateAction::AsyncThenDelegate thenFunc) {
        return Async().Then(std::move(thenFunc));
    }

    Async Then(Action callback);
    Async Then(AsyncDelegateAction::AsyncThenDelegate thenFunc);
    Async Then(AsyncDelegateAction::AsyncThenDelegateEvent thenFunc);

    /// Scaled time.
    Async WaitForSeconds(float time);
    Async WaitForFrames(int frameCount);
    Async WaitForEndOfFrame();
    /// Waits for the condition; after `timeout` seconds logs an error and goes on without it.
    Async When(std::function<bool()> retBool, float timeout);
    Async Until(std::function<bool()> retBool, float timeout) { return When(std::move(retBool), timeout); }

    /// Not a step: queues the callback for the next frame. Any thread may call it.
    Async MainThread(Action callback);

    /// To be awaited by a routine.
    Routine WaitFinish() const;
    /// Drops the waiting steps; the running one goes on.
    void Cancel();

    Async WaitNext(AsyncWaitNextDelegate step);
    void Next();

    /// The chain has run dry at least once.
    bool IsFinished() const;
    void SetFinished(bool finished);

private:
    struct Chain;

    Async WaitFor(std::function<Routine()> wait);

    std::shared_ptr<Chain> chain_;
};

/// An object under a name.
struct Injection {
    std::string name;
    Ref<Object> value;
};

}  // namespace game
