/*
 * Times three basic mechanisms of the host: actions handed to the main thread, tasks made of many
 * steps, and event notifications. The first two share one world, and its ticks on the main thread
 * are what make queued actions and task steps run. Notifications are sent directly, without a
 * tick. The world and the frame hub therefore come before the first measurement.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/support/report.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "host/core/client_events.h"
#include "host/core/client_running.h"
#include "host/core/client_tools.h"
#include "host/core/runnable_extension.h"

namespace {

using namespace Tavrin;

/// Actions queued from four threads while the main thread runs frames that drain them.
double PumpActionsPerSecond(engine::World& world) {
    constexpr int kThreads = 4, kEach = 500000;
    std::atomic<long> ran = 0;
    std::atomic<int> finished = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // Four threads with 500000 actions each make 2000000 in all. The relaxed increment is
            // enough, because the counter only counts and no other data is read on the strength of
            // it.
            for (int i = 0; i < kEach; ++i)
                Client::Tools::RunningInMainThread(
                    Client::Tools::Callback(&ran, [&ran] { ran.fetch_add(1, std::memory_order_relaxed); }));
            ++finished;
        });
    }
    while (ran < long{kThreads} * kEach) world.Tick(1.0f / 60);
    // The clock stops once the last action has run, before the joins, so waiting for the threads
    // to end is not counted. Starting them and queueing the actions is.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& thread : threads) thread.join();
    return kThreads * kEach / seconds;
}

/// The cost of a task's steps beyond the task itself: a task of many instant steps against one of none.
double TaskChainOverheadMicroseconds(engine::World& world) {
    constexpr int kSteps = 20000;
    // The key must be new for every call, or TryGetOrCreate could hand back a task that has
    // already completed. Five rounds use 0, 2, 4, 6, 8 for the empty tasks and 1, 3, 5, 7, 9 for
    // the full ones.
    const auto run = [&](int steps, int key) {
        std::shared_ptr<Execute::Runnable<int>> task;
        Client::Running::TryGetOrCreate("chain" + std::to_string(key), task);
        for (int i = 0; i < steps; ++i)
            Execute::RunnableExtension::Execute(
                task, [](std::shared_ptr<Execute::Runnable<int>> self) { ++self->result(); });
        // The steps were added before this point, so only running them is timed.
        return bench::Milliseconds([&] {
            while (task->state() != Execute::RunState::Completed) world.Tick(0.02f);
        });
    };
    double empty = 0, full = 0;
    for (int round = 0; round < 5; ++round) {
        empty += run(0, 2 * round);
        full += run(kSteps, 2 * round + 1);
    }
    // If the full runs take 60 ms together and the empty ones 10 ms, that is 10 ms a round, or
    // 10000 us over 20000 steps: 0.5 us a step.
    return (full - empty) / 5 * 1000 / kSteps;
}

/// One notification heard by ten listeners.
double EventsNotifyNanoseconds() {
    // The vector gets its full size here and never grows, because the listeners hold the addresses
    // of its elements.
    std::vector<int> counts(10);
    for (int& count : counts)
        Client::Events::Register("bench", Client::Events::PlainCallback(&count, [&count] { ++count; }));
    constexpr int kNotifications = 200000;
    const double milliseconds = bench::Milliseconds([&] {
        for (int i = 0; i < kNotifications; ++i) Client::Events::Notify("bench", i);
    });
    // The figure is for one notification with all ten listeners, not for one listener: 100 ms in
    // all gives 500 ns.
    return milliseconds * 1e6 / kNotifications;
}

}  // namespace

int main() {
    // The log is the program's own business here: it would measure the terminal.
    engine::Log::SetSink(nullptr);
    engine::World world;
    FrameHub::instance();
    bench::Report("pump_actions_per_s", PumpActionsPerSecond(world), "actions/s");
    bench::Report("task_chain_overhead_us", TaskChainOverheadMicroseconds(world), "us");
    bench::Report("events_notify_ns", EventsNotifyNanoseconds(), "ns");
}
