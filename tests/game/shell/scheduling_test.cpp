/*
 * Checks when timers and asynchronous chains run their actions. Each action adds a letter to
 * trace_ and Run adds a point after each quarter-second frame, so "r..o" means r in the first
 * frame and o in the third. Timers live in the shared manager under a name, while a chain holds
 * its own queue of steps. Both advance only through Step.
 */
#include <thread>

#include "game/shell/async.h"
#include "game/shell/timer_manager.h"
#include "tests/game/shell/support/shell_test.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

class SchedulingTest : public test::ShellTest {
protected:
    /// Exact in binary, so that "more than" can be told from "at least".
    static constexpr float kQuarter = 0.25f;

    Action Note(char mark) {
        return {kForever, [this, mark] { trace_ += mark; }};
    }
    /// What ran in that many quarter seconds, with a point after each.
    std::string Run(int frames) {
        for (int i = 0; i < frames; ++i, trace_ += '.') Step(1, kQuarter);
        return std::exchange(trace_, "");
    }
    static TimerManager& timers() { return TimerManager::Instance(); }

    std::string trace_;
};

TEST_F(SchedulingTest, TimersRunAfterMoreThanTheirTimeAndDropTheExcess) {
    timers().AddTimer("same", Note('x'), 0);
    timers().AddTimer("same", Note('o'), 0.5f);
    timers().AddRepeatTimer("same", Note('r'), 0, 0.3f);
    // The second "same" replaces x, while repeating timers have names of their own. At 0.5 s
    // exactly o still waits, so it runs in the third frame. The repeat fires at 0.25, 0.75 and
    // 1.25 s; were the 0.2 s excess carried over, it would fire at 1 s.
    EXPECT_EQ(Run(6), "r..or..r..");
    timers().RemoveRepeatTimer("same");
    EXPECT_EQ(Run(3), "...");
}

TEST_F(SchedulingTest, ChangesDuringAStepCountFromTheNext) {
    const auto meddle = [this] {
        timers().RemoveTimer("b");
        timers().AddTimer("c", Note('c'), 0);
        timers().AddTimer("a", Note('x'), 0);
    };
    timers().AddTimer("a", {kForever, meddle}, 0);
    timers().AddTimer("b", Note('b'), 0);
    // Removing b comes too late for the frame in progress, and c waits for the next one. The new
    // "a" is lost, because it takes the name of the timer that is still running.
    EXPECT_EQ(Run(3), "b.c..");
}

TEST_F(SchedulingTest, AThrowingActionRunsOnceAndSparesTheOthers) {
    const Action fail(kForever, [] { throw std::runtime_error("expected"); });
    timers().AddTimer("a", Note('a'), 0);
    timers().AddTimer("b", fail, 0);
    timers().AddTimer("c", Note('c'), 0);
    EXPECT_EQ(Run(2), "ac..");

    Async chain;
    // The steps are queued from another thread but run in Step; the join makes sure that all are
    // queued before Run starts.
    std::jthread([&] { chain.MainThread(Note('a')).MainThread(fail).MainThread(Note('c')); }).join();
    EXPECT_EQ(Run(2), "ac..");
    // One throw comes from the timer and one from the chain.
    expected_exceptions_ = 2;
}

TEST_F(SchedulingTest, AChainKeepsItselfGoingInOrder) {
    const test::LogCapture log;
    Async::Start(Note('a'))
        .WaitForFrames(0)
        .Then(Note('b'))
        .WaitForSeconds(0.5f)
        .Then(Note('c'))
        .When([] { return true; }, 0)
        .WaitForEndOfFrame()
        .Then(Note('d'))
        .When([] { return false; }, 0.5f)
        .Then(Note('e'));
    // Waiting for zero frames is no wait, so b runs before any step.
    EXPECT_EQ(trace_, "ab");
    // A chain waits for at least its time, so c comes at exactly 0.5 s, where a timer would still
    // wait. The false condition gives up after two more frames, and the chain goes on to e.
    EXPECT_EQ(Run(5), "ab.cd..e..");
    EXPECT_EQ(log.text(), "[CAsync:When]A WHEN Timeout!!!\n");
}

TEST_F(SchedulingTest, CancellingOrKillingDropsOnlyTheWaitingSteps) {
    Async cancelled = Async().WaitForFrames(2).Then(Note('x'));
    cancelled.Cancel();
    const auto give_up = [](Async::Signal next, Async::Signal kill) {
        // Killing comes first, and the signal to go on after it must have no effect.
        kill();
        next();
    };
    const Async killed = Async().WaitForFrames(1).Then({kForever, give_up}).Then(Note('x'));
    // Cancelling shows as finished only after a step.
    EXPECT_FALSE(cancelled.IsFinished());
    EXPECT_EQ(Run(3), "...");
    EXPECT_TRUE(cancelled.IsFinished() && killed.IsFinished());
}

}  // namespace
}  // namespace game
