/*
 * Checks tasks that run queued steps over several frames: how they are found by key, keep a result
 * or a failure, and leave the registry. A case asks Client::Running for a task, appends steps
 * through RunnableExtension and then moves time on with Step. Steps write to trace_, so the order
 * of its entries is the order of execution, and the log shows which failures were reported. A
 * plain task starts itself about 0.01 s after its creation and leaves the registry about 0.1 s
 * after its end; the frame lengths are chosen around these two moments.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/client_running.h"
#include "host/core/client_tools.h"
#include "host/core/query_data_list.h"
#include "host/core/runnable_extension.h"
#include "tests/host/support/host_world.h"

namespace Tavrin::Execute {
namespace {

namespace Ext = RunnableExtension;

class RunnableTest : public test::HostTest {
protected:
    void SetUp() override { FrameHub::instance(); }

    // Writes "name+" at the start and "name-" after the wait, so a routine that is cut short
    // leaves only the first. The name is taken by value because a coroutine keeps a reference as a
    // reference, which could dangle over the wait; the trace must outlive the routine.
    static engine::Routine Sleep(float seconds, std::vector<std::string>* trace, std::string name) {
        trace->push_back(name + "+");
        co_await engine::Seconds(seconds);
        trace->push_back(name + "-");
    }

    RunnableManager& registry() { return RunnableManager::instance(); }

    std::vector<std::string> trace_;
};

TEST_F(RunnableTest, ATaskStartsItselfCompletesAndLeavesTheRegistryAMomentLater) {
    std::shared_ptr<Runnable<>> task, again;
    // The answer tells whether the key was already held: false for a task made now, true for the
    // existing one.
    EXPECT_FALSE(Client::Running::TryGetOrCreate("k", task));
    EXPECT_TRUE(Client::Running::TryGetOrCreate("k", again));
    EXPECT_EQ(task, again);
    EXPECT_EQ(LogCount("[INFO] [CREATE RUNNABLE] k\n"), 1);
    // 5 ms is too early to start; the next frame brings the total to 11 ms.
    Step(1, 0.005f);
    EXPECT_EQ(task->state(), RunState::None);
    Step(1, 0.006f);
    EXPECT_EQ(task->state(), RunState::Completed);
    // 0.05 s after its end the task is still registered; the frame of 0.06 s below makes that 0.11
    // s and removes it.
    Step(1, 0.05f);
    EXPECT_EQ(registry().runnables.count("k"), 1u);
    Step(1, 0.06f);
    EXPECT_EQ(registry().runnables.count("k"), 0u);
    EXPECT_EQ(LogCount("[INFO] [DISPOSE RUNNABLE] k\n"), 1);
}

TEST_F(RunnableTest, KeysMustBeGivenAndHeldByTasksOfTheClassAskedFor) {
    std::shared_ptr<Runnable<>> task;
    EXPECT_THROW(Client::Running::TryGetOrCreate("", task), ArgumentNullException);
    Client::Running::TryGetOrCreate("shared", task);
    std::shared_ptr<ParallelRunnable> group;
    // A key held by a task of another class throws. Neither failed call leaves an entry behind, so
    // the size stays 1.
    EXPECT_THROW(Client::Running::TryGetOrCreate("shared", group), InvalidCastException);
    EXPECT_EQ(registry().runnables.size(), 1u);
    // Removing an empty key is harmless, though creating with one throws.
    EXPECT_NO_THROW(registry().Remove(""));
}

TEST_F(RunnableTest, StepsRunInTurnAndAFailureIsRecordedWithoutStoppingThem) {
    std::shared_ptr<Runnable<int>> task;
    Client::Running::TryGetOrCreate("steps", task);
    Ext::Execute(
        task, [this](std::string name) { return Sleep(1, &trace_, std::move(name)); }, std::string("a"));
    // The failure is kept with the task, and the steps after it still run.
    Ext::Execute(task, [](std::shared_ptr<Runnable<int>>) { throw std::runtime_error("broken step"); });
    Ext::Execute(
        task,
        [this](std::shared_ptr<Runnable<int>> self, int value) {
            trace_.push_back("b");
            self->SetResult(value);
            // A step that this step appends runs after those already queued.
            Ext::Execute(self, [this] { trace_.push_back("appended"); });
        },
        7);
    Ext::Execute(task, [this] { trace_.push_back("c"); });
    // The task starts in this frame, but step a needs a full second, so nothing behind it has
    // begun.
    Step(1, 0.5f);
    EXPECT_EQ(trace_, std::vector<std::string>{"a+"});
    Step(3, 0.5f);
    EXPECT_EQ(trace_, (std::vector<std::string>{"a+", "a-", "b", "c", "appended"}));
    EXPECT_EQ(task->state(), RunState::Completed);
    EXPECT_EQ(task->result(), 7);
    EXPECT_FALSE(task->EnsureExecutedSuccessful());
    EXPECT_FALSE(task->EnsureExecutedSuccessful());
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: broken step"), 3);  // the step, then each question
    expected_exceptions_ = 1;  // the step that threw, however often its failure is asked for
    // By now the task has left the registry, which clears it: the result is 0 again and the
    // failure forgotten. Whoever holds the pointer must read both before that.
    Step(1, 0.2f);
    EXPECT_EQ(task->result(), 0);
    EXPECT_TRUE(task->EnsureExecutedSuccessful());
}

/// Waits for a child task that fails, in a parent task, and reports what it saw.
engine::Routine WaitForChild(std::shared_ptr<Runnable<>> child, bool* succeeded) {
    engine::Routine wait = child->Waitting();
    // The outcome has to be read as soon as the wait ends, since a task that has been cleared
    // answers that it succeeded.
    co_await wait;
    *succeeded = child->EnsureExecutedSuccessful();
}

TEST_F(RunnableTest, ASlowFrameAfterAFailureStillShowsTheFailureToEveryWaiter) {
    // 0.02 s is shorter than the time a finished task stays registered, 0.5 s and 3 s are longer.
    // With the long ones the child's end and its removal could fall into one frame, before the
    // parent looks.
    for (const float slow : {0.02f, 0.5f, 3.0f}) {
        std::shared_ptr<Runnable<>> parent, child;
        Client::Running::TryGetOrCreate("parent", parent);
        Client::Running::TryGetOrCreate("child", child);
        bool succeeded = true;
        Ext::Execute(
            child, [this](int) { return Sleep(0.3f, &trace_, "child"); }, 0);
        Ext::Execute(child, [] { throw std::runtime_error("child failed"); });
        ++expected_exceptions_;
        Ext::Execute(parent, [&succeeded, child] { return WaitForChild(child, &succeeded); });
        // Frames of uneven length: short ones up to the child's end, then one slow frame.
        Step(1, 0.011f);
        // Together with the next frame this makes 0.31 s, just past the child's sleep of 0.3 s.
        Step(1, 0.15f);
        Step(1, 0.16f);
        Step(1, slow);
        Step(3, 0.2f);
        EXPECT_FALSE(succeeded) << "slow frame of " << slow << " s";
        // Both keys are used again in the next round, so a task left over would be handed out
        // there instead of a new one.
        std::string left;
        for (const auto& [key, _] : registry().runnables) left += key + " ";
        EXPECT_EQ(left, "");
    }
}

TEST_F(RunnableTest, ReadyMadeTasksHoldTheirOutcomeAtOnce) {
    const auto done = Client::Running::FromResult<int>(5);
    EXPECT_EQ(done->result(), 5);
    // The outcome is there before the task has run at all.
    EXPECT_EQ(done->state(), RunState::None);
    EXPECT_EQ(done->name().size(), 36u);
    const auto failed =
        Client::Running::FromException(std::make_exception_ptr(std::runtime_error("ready made")));
    Step(2, 0.02f);
    EXPECT_EQ(failed->state(), RunState::Completed);
    EXPECT_FALSE(failed->EnsureExecutedSuccessful());
    // Keeping a ready-made exception logs nothing; this line comes from asking for the outcome.
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: ready made"), 1);
    EXPECT_EQ(Client::Running::Combine({failed}), nullptr);
}

TEST_F(RunnableTest, ALateStepRunsTheTaskAgainAndPutsOffItsRemoval) {
    std::shared_ptr<Runnable<>> task;
    Client::Running::TryGetOrCreate("late", task);
    Step(1, 0.02f);
    ASSERT_EQ(task->state(), RunState::Completed);
    // 0.06 s of the linger are used up when the new step is appended. One more frame would have
    // removed the task, but it is running again; its linger counts anew from the second end.
    Step(1, 0.06f);
    std::shared_ptr<Runnable<>> same;
    ASSERT_TRUE(Client::Running::TryGetOrCreate("late", same));
    Ext::Execute(same, [this] { return Sleep(0.1f, &trace_, "late"); });
    Step(1, 0.06f);
    EXPECT_EQ(registry().runnables.count("late"), 1u);
    // 0.18 s have now passed since the step was appended, enough for its sleep of 0.1 s.
    Step(2, 0.06f);
    EXPECT_EQ(trace_, (std::vector<std::string>{"late+", "late-"}));
    Step(2, 0.06f);
    EXPECT_EQ(registry().runnables.count("late"), 0u);
}

TEST_F(RunnableTest, ATaskRunAgainAfterItLeftTheRegistryLeavesItsKeysNewTaskThere) {
    // The pointer keeps the old task alive after 0.18 s have taken it out of the registry, so the
    // key is free for a second task while the first can still be run.
    std::shared_ptr<Runnable<>> old;
    Client::Running::TryGetOrCreate("key", old);
    Step(3, 0.06f);
    ASSERT_EQ(registry().runnables.count("key"), 0u);
    std::shared_ptr<Runnable<>> fresh;
    ASSERT_FALSE(Client::Running::TryGetOrCreate("key", fresh));
    Ext::Execute(fresh, [this] { return Sleep(1, &trace_, "fresh"); });
    Ext::Execute(old, [this] { trace_.push_back("old"); });
    // 0.36 s are enough for the old task to end and reach its removal, while the fresh one still
    // sleeps. Removing by key alone would throw out the fresh task here.
    Step(6, 0.06f);
    EXPECT_EQ(registry().runnables.count("key"), 1u);
    // At most 40 frames, or 2.4 s, so a task that never completes fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 40 && fresh->state() != RunState::Completed; ++i) Step(1, 0.06f);
    EXPECT_EQ(fresh->state(), RunState::Completed);
    EXPECT_EQ(trace_, (std::vector<std::string>{"old", "fresh+", "fresh-"}));
}

TEST_F(RunnableTest, ParallelStepsRunSideBySideAndWaitersResumeBeforeTheFinishingSteps) {
    std::shared_ptr<ParallelRunnable> group;
    Client::Running::TryGetOrCreate("group", group);
    for (const int seconds : {1, 2, 3})
        Ext::Execute(
            group, [this](int s) { return Sleep(static_cast<float>(s), &trace_, std::to_string(s)); },
            seconds);
    // Finishing steps run one after another once the parallel ones are over; the first one throws
    // and the second must still run.
    ParallelRunnableExtension::DoFinish(group, [] { throw std::runtime_error("finishing"); });
    group->DoFinish([this] { return Sleep(1, &trace_, "finish"); });
    std::shared_ptr<Runnable<>> waiter;
    Client::Running::TryGetOrCreate("waiter", waiter);
    // A task given as a step makes the waiter wait for it.
    Ext::Execute(waiter, group);
    Ext::Execute(waiter, [this] { trace_.push_back("waiter"); });

    Step(1, 0.02f);
    EXPECT_EQ(trace_, (std::vector<std::string>{"1+", "2+", "3+"}));
    // 3.5 s cover the longest of the three sleeps. Run in turn they would need 6 s.
    Step(35, 0.1f);
    const std::vector<std::string> ends(trace_.begin() + 3, trace_.begin() + 6);
    EXPECT_EQ(ends, (std::vector<std::string>{"1-", "2-", "3-"}));
    // The finishing step begins soon after 3 s and takes one more, so these 1.2 s see it through.
    Step(12, 0.1f);
    // The waiter goes on once the side-by-side steps are over, while the finishing steps still run.
    EXPECT_EQ(std::vector<std::string>(trace_.begin() + 6, trace_.end()),
              (std::vector<std::string>{"finish+", "waiter", "finish-"}));
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: finishing"), 1);
    expected_exceptions_ = 1;
    EXPECT_EQ(registry().runnables.count("group"), 0u);  // at once, with no linger
}

TEST_F(RunnableTest, ASideBySideStepWhoseRoutineFailsFailsItsTaskAndTheOthersEnd) {
    std::shared_ptr<ParallelRunnable> group;
    Client::Running::TryGetOrCreate("failing group", group);
    // The exception comes after the first suspension, so it is raised inside the running routine
    // and not in the call that starts it. The lambda captures nothing: captures live in the lambda
    // object and not in the coroutine's frame.
    group->Execute([]() -> engine::Routine {
        co_await engine::NextFrame();
        throw std::runtime_error("side step");
    });
    Ext::Execute(
        group, [this](int s) { return Sleep(static_cast<float>(s), &trace_, "other"); }, 1);
    std::shared_ptr<Runnable<>> waiter;
    Client::Running::TryGetOrCreate("group waiter", waiter);
    bool succeeded = true;
    Ext::Execute(waiter, [&succeeded, group] {
        return WaitForChild(std::static_pointer_cast<Runnable<>>(group), &succeeded);
    });
    // 1.5 s let the other step finish its sleep of 1 s, which shows that the failure beside it
    // does not cut it short.
    Step(15, 0.1f);
    EXPECT_EQ(trace_, (std::vector<std::string>{"other+", "other-"}));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: side step"), 1);
}

TEST_F(RunnableTest, AnActionThatNeedsAFailedTaskIsSkippedWithoutFailingItsOwnTask) {
    std::shared_ptr<Runnable<>> task;
    Client::Running::TryGetOrCreate("dependent", task);
    const auto failed =
        Client::Running::FromException(std::make_exception_ptr(std::runtime_error("dependency")));
    // The action takes the task, the task it depends on and a value. As the dependency has failed,
    // the action is never called; the failure stays with the dependency and the dependent task
    // counts as successful.
    Ext::Execute(
        task,
        [this](std::shared_ptr<Runnable<>>, std::shared_ptr<Runnable<>>, int) { trace_.push_back("ran"); },
        failed, 1);
    Step(3, 0.02f);
    EXPECT_EQ(task->state(), RunState::Completed);
    EXPECT_TRUE(trace_.empty());
    EXPECT_TRUE(task->EnsureExecutedSuccessful());
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: dependency"), 1);
}

TEST_F(RunnableTest, ACancelledStepEndsAndItsTaskGoesOn) {
    std::shared_ptr<Runnable<>> task;
    Client::Running::TryGetOrCreate("cancel", task);
    // Wrapping the routine in a Running gives the case a handle by which this one step can be
    // cancelled.
    auto step = std::make_shared<Running>([this] { return Sleep(10, &trace_, "long"); });
    Ext::Execute(task, step);
    Ext::Execute(task, [this] { trace_.push_back("next"); });
    Step(2, 0.02f);
    // The sleep of 10 s has barely begun, so "long-" never appears and the queue moves on to the
    // next step.
    EXPECT_TRUE(step->TryCancel());
    Step(2, 0.02f);
    EXPECT_EQ(trace_, (std::vector<std::string>{"long+", "next"}));
    EXPECT_EQ(task->state(), RunState::Completed);
}

TEST_F(RunnableTest, AStepOfANullCallbackEndsAtOnceWithoutAFailure) {
    std::shared_ptr<Runnable<>> task;
    Client::Running::TryGetOrCreate("nulls", task);
    // Null comes in several forms: a plain function pointer and empty std::function objects with
    // and without arguments. Calling an empty std::function would throw std::bad_function_call and
    // show up as a failed step, which the empty error log rules out.
    void (*none)() = nullptr;
    Ext::Execute(task, none);
    Ext::Execute(task, std::function<void()>{});
    Ext::Execute(task, std::function<void(std::shared_ptr<Runnable<>>, int)>{}, 1);
    Ext::Execute(task, std::function<void(int, int)>{}, 1, 2);
    Ext::Execute(task, [this] { trace_.push_back("after"); });
    std::shared_ptr<ParallelRunnable> group;
    Client::Running::TryGetOrCreate("null finish", group);
    ParallelRunnableExtension::DoFinish(group, std::function<void()>{});
    ParallelRunnableExtension::DoFinish(group, [this] { trace_.push_back("finished"); });
    Step(3, 0.02f);
    EXPECT_EQ(trace_, (std::vector<std::string>{"after", "finished"}));
    EXPECT_TRUE(task->EnsureExecutedSuccessful());
    EXPECT_EQ(LogCount("[ERROR]"), 0);
}

TEST_F(RunnableTest, AWaitConditionAppendsNothingAndABoolActionIsAnOrdinaryStep) {
    std::shared_ptr<Runnable<>> plain;
    std::shared_ptr<Runnable<int>> valued;
    Client::Running::TryGetOrCreate("plain", plain);
    Client::Running::TryGetOrCreate("valued", valued);
    int asked = 0;
    // A condition that never holds: a task that waited on it would never complete.
    const Ext::WaitCondition never{[&asked] { return ++asked < 0; }};
    // The task itself is returned and the condition is dropped.
    EXPECT_EQ(Ext::Execute(plain, never), plain);
    EXPECT_EQ(Ext::Execute(valued, never), valued);
    // A lambda returning bool looks like a condition, but only the WaitCondition type marks one.
    // Were this taken for a condition, its false would hold the task up for good.
    Ext::Execute(valued, [this] {
        trace_.push_back("bool action");
        return false;
    });
    Step(3, 0.02f);
    EXPECT_EQ(trace_, std::vector<std::string>{"bool action"});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(plain->state(), RunState::Completed);
    EXPECT_EQ(valued->state(), RunState::Completed);
}

TEST(QueryDataListTest, KeysAreSetOnceAndReadAsTheirType) {
    QueryDataList list;
    list.SetData("name", std::string("snow"));
    // A second value is refused even when it has another type.
    EXPECT_THROW(list.SetData("name", 1), std::invalid_argument);
    EXPECT_EQ(list.GetData<std::string>("name"), "snow");
    // A missing key gives the type's default value, while a key of another type throws.
    EXPECT_EQ(list.GetData<std::string>("absent"), "");
    EXPECT_THROW(list.GetData<int>("name"), InvalidCastException);
}

}  // namespace
}  // namespace Tavrin::Execute
