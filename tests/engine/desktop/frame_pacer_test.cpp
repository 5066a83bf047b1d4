/*
 * Checks when FramePacer says that a frame has time to sleep, by waiting at ten frames a second
 * and then overrunning.
 */
#include "engine/desktop/frame_pacer.h"

#include <gmock/gmock.h>

#include <thread>

namespace engine::desktop {
namespace {

using namespace std::chrono_literals;

TEST(FramePacerTest, SaysWhetherTheFrameIsOnTimeToSleep) {
    FramePacer pacer;
    EXPECT_FALSE(pacer.Sleeps(0)) << "a loop with no rate never pauses";
    pacer.Wait(10);
    EXPECT_TRUE(pacer.Sleeps(10)) << "the next frame is due a tenth of a second after the last";
    // Longer than the 100 ms between frames, so the next one is overdue.
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(pacer.Sleeps(10)) << "a late frame goes on at once";
    pacer.Wait(10);
    EXPECT_TRUE(pacer.Sleeps(10)) << "a late frame is not made up for";
}

}  // namespace
}  // namespace engine::desktop
