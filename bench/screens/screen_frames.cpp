/*
 * Brings the game to a loaded hall and times how its screens open. An opening is timed from the
 * request through one drawn frame, while the closing stays outside the clock and must leave things
 * ready for the next opening.
 */
#include "bench/screens/screen_frames.h"

#include <vector>

#include "bench/support/report.h"

namespace bench {

app::Options ScreenOptions(const test::TempFolder& data) {
    app::Options options{.data_dir = data.path(), .display = app::Display::kOffScreen};
    options.local_server.tutorial = false;
    return options;
}

void ReachHall(test::Driver& game) {
    game.Wait("HallPanel");
    game.WaitGone("LoadPanel");
}

void DrawnFrame(test::Driver& game) { game.application().Step(test::Driver::kFrame, /*draw=*/true); }

double OpeningMilliseconds(test::Driver& game, int openings, const std::function<void()>& open,
                           const std::function<void()>& close) {
    std::vector<double> times;
    for (int i = 0; i < openings; ++i) {
        times.push_back(Milliseconds([&] {
            open();
            DrawnFrame(game);
        }));
        close();
    }
    // Of 15 openings this is the eighth fastest, so a slow first one hardly counts.
    return Percentile(times, 50);
}

}  // namespace bench
