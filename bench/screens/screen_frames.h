#pragma once

#include <functional>

#include "app/options.h"
#include "tests/driver/driver.h"
#include "tests/support/temp_folder.h"

/// What the benchmarks of the lobby's screens share: the game off screen at 1280x720, and the frames they
/// time.
namespace bench {

/// The game off screen, without the tutorial, keeping its data in `data`.
app::Options ScreenOptions(const test::TempFolder& data);
/// Waits for the hall, loaded.
void ReachHall(test::Driver& game);
/// Steps one frame and draws it.
void DrawnFrame(test::Driver& game);
/// The median milliseconds of `open` and the frame that first draws it, over `openings` openings; `close`,
/// not timed, follows each.
double OpeningMilliseconds(test::Driver& game, int openings, const std::function<void()>& open,
                           const std::function<void()>& close);

}  // namespace bench
