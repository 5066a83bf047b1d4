#include "engine/io/event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "tests/engine/io/wait_for.h"

namespace engine::io {
namespace {

using namespace std::chrono_literals;

TEST(LoopTimer, APauseFromItsOwnTickHoldsUntilResumedAndTheEndStopsItForGood) {
    EventLoop loop;
    std::atomic<int> ticks = 0;
    std::optional<LoopTimer> timer;
    // Made on the loop's thread, so that no tick comes before the timer is there to pause.
    loop.Invoke([&] {
        timer.emplace(loop, 1ms, [&] {
            if (++ticks == 3) timer->Pause();
        });
    });
    const auto quiet = [&] {
        const int before = ticks;
        std::this_thread::sleep_for(30ms);
        return ticks == before;
    };
    test::WaitFor([&] { return ticks == 3; });
    EXPECT_TRUE(quiet());

    timer->Resume();
    test::WaitFor([&] { return ticks >= 10; });
    timer.reset();
    EXPECT_TRUE(quiet());
}

}  // namespace
}  // namespace engine::io
