#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/application_events.h"
#include "engine/core/time.h"
#include "host/core/client_events.h"
#include "host/core/client_tools.h"
#include "host/core/schedules.h"
#include "tests/host/support/host_world.h"

namespace Tavrin {
namespace {

namespace Tools = Client::Tools;

class FrameHubTest : public test::HostTest {
protected:
    // As the launcher's start does, before any other thread exists.
    void SetUp() override { FrameHub::instance(); }

    /// Runs frames while the threads work, and one more once they have all ended.
    void StepUntilEnded(std::vector<std::thread>& threads) {
        std::atomic<bool> done = false;
        std::thread watcher([&] {
            for (auto& thread : threads) thread.join();
            done = true;
        });
        while (!done) Step();
        Step();
        watcher.join();
    }

    std::vector<int> calls_;
};

TEST_F(FrameHubTest, ACallbackAddedTwiceRunsInTheLastListOnce) {
    int runs = 0;
    const Tools::Callback count(&runs, [&runs] { ++runs; });
    Tools::AddUpdate(count);
    Tools::LateUpdate(count);
    Tools::LateUpdate(count);
    Step(3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(FrameHub::instance().update.size(), 0u);
    EXPECT_EQ(FrameHub::instance().late.size(), 1u);
    Tools::RemoveCallback(count);
    Step();
    EXPECT_EQ(runs, 3);
}

TEST_F(FrameHubTest, ACallbackTakenOutByAnEarlierOneOfTheSameFrameDoesNotRun) {
    struct Walker {
        explicit Walker(int& steps) : steps(steps) { Tools::AddUpdate({this, &Walker::Step}); }
        ~Walker() { Tools::RemoveCallback({this, &Walker::Step}); }
        void Step() { ++steps; }
        int& steps;
    };
    int steps = 0;
    std::unique_ptr<Walker> walker;
    Tools::AddUpdate(Tools::Callback(&walker, [&walker] { walker.reset(); }));
    walker = std::make_unique<Walker>(steps);
    Step();
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(FrameHub::instance().update.size(), 1u);
}

struct CountdownCase {
    int time, interval;
    bool up;
    std::vector<int> values;
};

TEST_F(FrameHubTest, CountdownsStepOncePerIntervalOfRealTimeAndLeaveWithTheirLastValue) {
    const CountdownCase cases[] = {
        {10, 1, false, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {10, 1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {5, 2, true, {2, 4, 6}},
    };
    Step(1, 2.5f);  // the first step comes at the first fixed step once `interval` seconds have passed
    for (const CountdownCase& c : cases) {
        std::vector<int> values;
        Tools::Countdown(c.time, c.interval, c.up,
                         Action<void(int)>(&values, [&values](int v) { values.push_back(v); }));
        for (int i = 0; i < 40 && !FrameHub::instance().countdowns.empty(); ++i) Step(1, 0.5f);
        EXPECT_EQ(values, c.values) << c.time << " by " << c.interval;
        EXPECT_TRUE(FrameHub::instance().countdowns.empty());
    }
}

TEST_F(FrameHubTest, IntervalSchedulesFireFromTheirLastFiringAndStopWhenCancelled) {
    std::shared_ptr<ScheduleCancelToken> token;
    token = Tools::Scheduled(2, Tools::Callback(&calls_, [this, &token] {
                                 calls_.push_back(static_cast<int>(engine::Time::real_now() * 10));
                                 if (calls_.size() == 3) token->Cancel();
                             }));
    EXPECT_EQ(LogCount("[INFO] Add Schedule,1"), 1);
    for (const float frame : {1.5f, 1.5f, 0.25f, 1.5f, 0.25f, 3.0f, 3.0f}) Step(1, frame);
    EXPECT_EQ(calls_, (std::vector<int>{30, 50, 80}));
    EXPECT_TRUE(FrameHub::instance().schedules.empty());
    EXPECT_FALSE(token->TryCancel());
    EXPECT_THROW(token->Cancel(), std::logic_error);
}

TEST_F(FrameHubTest, TheTimingWheelTakesEachFormOfSubscriptionAndRunsNothing) {
    TimeWheel& wheel = TimeWheel::instance();
    EXPECT_EQ(&wheel, &TimeWheel::instance());
    const Action<void(int)> record(&calls_, [this](int value) { calls_.push_back(value); });
    wheel.Subscribe(0, Action<void()>(&calls_, [this] { calls_.push_back(-1); }));
    wheel.Subscribe(0, record, 7);
    wheel.Subscribe(0, std::make_shared<TimeWheel::SimpleTimingWheelExecuted>(record, 8));
    wheel.UpdateTimingWheel();
    Step(3, 1.0f);
    EXPECT_TRUE(calls_.empty());
    // What a wheel would run: the action with its argument.
    TimeWheel::SimpleTimingWheelExecuted(record, 9).Execut();
    EXPECT_EQ(calls_, std::vector<int>{9});
}

TEST_F(FrameHubTest, AFailingScheduleOrCountdownIsLoggedAndTheLoopGoesOn) {
    Tools::Scheduled(0, Tools::Callback([] { throw std::runtime_error("schedule"); }));
    Tools::Scheduled(0, Tools::Callback(&calls_, [this] { calls_.push_back(1); }));
    Tools::Countdown(3, 0, false, Action<void(int)>([](int) { throw std::runtime_error("countdown"); }));
    Step(2);
    EXPECT_EQ(calls_, (std::vector<int>{1, 1}));
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: schedule"), 2);
    EXPECT_GE(LogCount("[ERROR] std::runtime_error: countdown"), 2);
    EXPECT_EQ(FrameHub::instance().countdowns.size(), 1u);  // its completion is never reached
    // Every failure logged is counted once, however many fixed steps the frames held.
    expected_exceptions_ =
        LogCount("[ERROR] std::runtime_error: schedule") + LogCount("[ERROR] std::runtime_error: countdown");
}

TEST_F(FrameHubTest, WaitsCountScaledTimeAndEndOfFrameComesAfterTheLateCallbacks) {
    engine::Time::SetScale(0.5f);
    Step();
    Tools::Wait(1, Tools::Callback(&calls_, [this] { calls_.push_back(1); }));
    Step(1, 1.5f);
    EXPECT_TRUE(calls_.empty());
    Step(1, 1.0f);
    EXPECT_EQ(calls_, std::vector<int>{1});
    Tools::LateUpdate(Tools::Callback(&calls_, [this] { calls_.push_back(2); }));
    Tools::WaitFrameEnd(Tools::Callback(&calls_, [this] { calls_.push_back(3); }));
    Step();
    EXPECT_EQ(calls_, (std::vector<int>{1, 2, 3}));
    engine::Time::SetScale(1);
}

TEST_F(FrameHubTest, FocusAndQuitReachTheBus) {
    std::vector<std::string> heard;
    Client::Events::Register("APP_FOCUS", Client::Events::Callback(&heard, [&heard](Value focus) {
                                 heard.push_back("focus " + focus.ToText());
                             }));
    Client::Events::Register("APP_QUIT", Client::Events::Callback(&heard, [&heard](Value data) {
                                 heard.push_back("quit" + data.ToText());
                             }));
    engine::ApplicationEvents::on_focus.Emit(false);
    engine::ApplicationEvents::on_focus.Emit(true);
    engine::ApplicationEvents::on_quit.Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"focus False", "focus True", "quit"}));
}

TEST_F(FrameHubTest, ObjectListenersRunInOrderAndAFailureEndsTheNotification) {
    EXPECT_NO_THROW(Tools::EngineEventListener(nullptr, EngineEventNames::Destroyed, nullptr));
    engine::Object& box = engine::Object::Create("box");
    Tools::EngineEventListener(&box, EngineEventNames::ApplicationQuit,
                               FrameHub::Listener(&calls_, [this](Value) { calls_.push_back(1); }));
    Tools::EngineEventListener(&box, EngineEventNames::ApplicationQuit,
                               FrameHub::Listener([](Value) { throw std::runtime_error("quit listener"); }));
    Tools::EngineEventListener(&box, EngineEventNames::ApplicationQuit,
                               FrameHub::Listener(&box, [this](Value) { calls_.push_back(3); }));
    Tools::DestroyCallback(&box, Tools::Callback(&calls_, [this] { calls_.push_back(9); }));
    EXPECT_EQ(box.GetComponents<FrameHub>().size(), 1u);
    box.GetComponent<FrameHub>()->OnApplicationQuit();
    EXPECT_EQ(calls_, std::vector<int>{1});
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: quit listener"), 1);
    expected_exceptions_ = 1;
    box.Destroy();
    Step();
    EXPECT_EQ(calls_, (std::vector<int>{1, 9}));
}

TEST_F(FrameHubTest, ActionsQueuedFromEightThreadsAllRunOnTheMainThreadInTheirThreadsOrder) {
    constexpr int kThreads = 8, kEach = 20000;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> ready = 0;
    const std::thread::id main = std::this_thread::get_id();
    bool off_main = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            for (int i = 0; i < kEach; ++i)
                Tools::RunningInMainThread(Tools::Callback(&seen, [&, t, i] {
                    off_main |= std::this_thread::get_id() != main;
                    seen[t].push_back(i);
                }));
        });
    }
    StepUntilEnded(threads);
    EXPECT_FALSE(off_main);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

// Each action is queued only once the one before it, from another thread, has been: they must run in that
// order, though no thread queues two in a row.
TEST_F(FrameHubTest, ActionsHandedOnFromThreadToThreadRunInTheOrderQueued) {
    constexpr int kThreads = 4, kActions = 20000;
    std::vector<int> ran;
    std::atomic<int> turn = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = t; n < kActions; n += kThreads) {
                while (turn.load(std::memory_order_acquire) != n) std::this_thread::yield();
                Tools::RunningInMainThread(Tools::Callback(&ran, [&ran, n] { ran.push_back(n); }));
                turn.store(n + 1, std::memory_order_release);
            }
        });
    }
    StepUntilEnded(threads);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kActions));
    for (int n = 0; n < kActions; ++n) ASSERT_EQ(ran[n], n);
}

TEST_F(FrameHubTest, AFailingMainThreadActionLeavesTheRestForTheNextFrameAheadOfNewerOnes) {
    Tools::RunningInMainThread(Tools::Callback(&calls_, [this] { calls_.push_back(1); }));
    Tools::RunningInMainThread(Tools::Callback([] { throw std::runtime_error("queued"); }));
    Tools::RunningInMainThread(Tools::Callback(&calls_, [this] { calls_.push_back(3); }));
    expected_exceptions_ = 1;
    Step();
    EXPECT_EQ(calls_, std::vector<int>{1});
    std::thread([this] {
        Tools::RunningInMainThread(Tools::Callback(&calls_, [this] { calls_.push_back(4); }));
    }).join();
    Step();
    EXPECT_EQ(calls_, (std::vector<int>{1, 3, 4}));
}

}  // namespace
}  // namespace Tavrin
