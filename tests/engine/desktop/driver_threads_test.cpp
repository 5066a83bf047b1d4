/*
 * Checks how DriverThreads treats the threads that start between its construction and the call to
 * Started. Those are made nicer than the caller, and KeepBeside(true) holds them on one core until
 * KeepBeside(false) lets them go. Threads from before, and the caller itself, must stay as they
 * were. The order in which the tests create their Waiters therefore decides which side each falls
 * on.
 */
#include "engine/desktop/driver_threads.h"

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <latch>
#include <optional>
#include <thread>

namespace engine::desktop {
namespace {

/// A thread that says who it is and waits to be ended.
class Waiter {
public:
    Waiter()
        : thread_([this] {
              id_ = gettid();
              started_.count_down();
              ended_.wait();
          }) {
        // Returns only once the thread has written its id, so id() can be read without a race.
        started_.wait();
    }
    Waiter(const Waiter&) = delete;
    ~Waiter() {
        ended_.count_down();
        thread_.join();
    }

    pid_t id() const { return id_; }

private:
    std::latch started_{1};
    std::latch ended_{1};
    pid_t id_ = 0;
    // Declared last, as the thread uses the latches and the id as soon as it starts.
    std::thread thread_;
};

cpu_set_t CoresOf(pid_t thread) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    EXPECT_EQ(sched_getaffinity(thread, sizeof cores, &cores), 0);
    return cores;
}

bool Same(cpu_set_t a, cpu_set_t b) { return CPU_EQUAL(&a, &b); }

TEST(DriverThreadsTest, KeepsTheThreadsStartedSinceOnTheCallersCoreAndLetsThemGo) {
    const cpu_set_t own = CoresOf(0);
    Waiter before;
    DriverThreads threads;
    Waiter driver;
    std::optional<Waiter> ended(std::in_place);
    threads.Started();
    // Ends the thread after it was noted, so KeepBeside meets an id that no longer exists.
    ended.reset();

    threads.KeepBeside(true);
    const cpu_set_t kept = CoresOf(driver.id());
    ASSERT_EQ(CPU_COUNT(&kept), 1) << "one that has ended since is passed over";
    // Ends because the check above found exactly one core in the set.
    int core = 0;
    while (!CPU_ISSET(core, &kept)) ++core;
    EXPECT_TRUE(CPU_ISSET(core, &own)) << "a core that the caller may run on";
    EXPECT_TRUE(Same(CoresOf(before.id()), own))
        << "a thread that ran before the driver started is left alone";
    EXPECT_TRUE(Same(CoresOf(0), own)) << "and so is the caller";
    EXPECT_EQ(sched_getscheduler(driver.id()), SCHED_BATCH) << "woken, it does not take the caller's core";
    EXPECT_EQ(sched_getscheduler(before.id()), SCHED_OTHER);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);

    // A second call must not take the single core for the thread's own set, or letting go would
    // restore only that.
    threads.KeepBeside(true);
    EXPECT_EQ(sched_getscheduler(driver.id()), SCHED_BATCH) << "kept again";

    threads.KeepBeside(false);
    EXPECT_TRUE(Same(CoresOf(driver.id()), own));
    EXPECT_EQ(sched_getscheduler(driver.id()), SCHED_OTHER);
}

int NicenessOf(pid_t thread) {
    // getpriority can return -1 as a valid niceness, so only errno tells a failure.
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    EXPECT_EQ(errno, 0);
    return niceness;
}

TEST(DriverThreadsTest, TheThreadsStartedSinceYieldToTheCallerWhereverTheyRun) {
    const int own = NicenessOf(0);
    Waiter before;
    DriverThreads threads;
    Waiter driver;
    threads.Started();

    // A caller that is as nice as can be leaves them nothing to yield.
    constexpr int kNicest = 19;
    // Below 19 the driver's thread must be nicer than the caller; at 19 it cannot be, and both
    // sides are false.
    EXPECT_EQ(NicenessOf(driver.id()) > own, own < kNicest);
    EXPECT_EQ(NicenessOf(before.id()), own) << "a thread that ran before the driver started is left alone";
    EXPECT_EQ(NicenessOf(0), own) << "and so is the caller";
    const int yielding = NicenessOf(driver.id());
    threads.KeepBeside(true);
    EXPECT_EQ(NicenessOf(driver.id()), yielding) << "kept beside";
    threads.KeepBeside(false);
    EXPECT_EQ(NicenessOf(driver.id()), yielding) << "and let go again";
}

}  // namespace
}  // namespace engine::desktop
