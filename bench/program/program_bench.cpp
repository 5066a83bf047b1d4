// The whole program at 1280x720: how soon it shows, what a frame of the hall costs, and whether it grows.

#include <fmt/core.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/support/report.h"
#include "engine/ui/probe.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/tap.h"
#include "tests/support/temp_folder.h"

namespace {

using test::Driver;
using test::InHall;
namespace hall_button = test::hall_button;

// With five launches the median is the third fastest, so one slow start does not move the result.
constexpr int kLaunches = 5;
constexpr int kHallTours = 3;
// A tour watches the hall and then the view after each of six taps, which makes 3 × 7 × 45 = 945
// frames in all. The 99th percentile of those is the 936th in order, so the nine slowest are left
// out.
constexpr int kFramesPerView = 45;
constexpr int kBattles = 10;
/// The pools and caches fill during these.
constexpr int kWarmUpBattles = 2;
constexpr int kSecondsPerOfflineBattle = 60;

app::Options OptionsFor(const test::TempFolder& data) {
    app::Options options{.data_dir = data.path(), .display = app::Display::kOffScreen};
    options.local_server.tutorial = false;
    // 200 frames of 20 ms come to 4 seconds, a little more than the 3 that `PlayBattle` watches
    // online.
    options.local_server.battle.frames = 200;
    options.local_server.battle.tick = std::chrono::milliseconds(20);
    return options;
}

/// Run in a process of its own, which prints a line once it has drawn.
void DrawFirstFrame() {
    const test::TempFolder data;
    app::Application program(OptionsFor(data));
    program.Step(Driver::kFrame, /*draw=*/true);
    std::puts("drawn");
    // The parent reads through a pipe, where stdout is buffered in full. Without the flush the
    // line would leave only at exit, and the launch time would take in the shutdown as well.
    std::fflush(stdout);
}

double FirstFrameMilliseconds(const char* this_program) {
    // The path reaches the shell as a variable in quotes, so spaces or special characters in it
    // need no escaping.
    setenv("BENCHMARK", this_program, /*overwrite=*/1);
    std::vector<double> launches;
    for (int i = 0; i < kLaunches; ++i) {
        // Declared outside the timed call because `pclose` waits for the child to exit: that wait
        // comes at the end of the round, after the time is taken. A failed `popen` leaves it null,
        // and then nothing is closed.
        std::unique_ptr<FILE, int (*)(FILE*)> child(nullptr, pclose);
        launches.push_back(bench::Milliseconds([&] {
            child.reset(popen(R"(exec "$BENCHMARK" --first-frame)", "r"));
            if (!child || std::fgetc(child.get()) == EOF) throw std::runtime_error("the game drew no frame");
        }));
    }
    return bench::Percentile(launches, 50);
}

/// Includes the frames in which each pop-up opens for the first time.
std::vector<double> HallFrames(Driver& game) {
    // Each button lies on the view that the tap before it leaves, and the last tap closes the
    // settings, so the next tour can start from the hall again.
    const std::string tour[] = {
        InHall(hall_button::kPlay),         InHall("mode_panel/main_panel/Anchor_top_left/mode_close_btn"),
        InHall(hall_button::kSettings),     test::InSettingsMenu("quality_btn"),
        "SetPanel/quality_panel/close_btn", test::InSettingsMenu("main_close_btn"),
    };
    std::vector<double> frames;
    const auto watch = [&] {
        for (int i = 0; i < kFramesPerView; ++i)
            frames.push_back(bench::Milliseconds([&] { game.application().Step(Driver::kFrame, true); }));
    };
    for (int i = 0; i < kHallTours; ++i) {
        watch();
        for (const std::string& button : tour) {
            // The tap is outside the clock; only the frames that follow it are timed.
            test::Tap(game.PixelOf(button));
            watch();
        }
    }
    return frames;
}

// Draws after each second stepped, so that the memory `GrowthMegabytes` compares includes what
// drawing keeps.
void Watch(Driver& game, int seconds) {
    for (int i = 0; i < seconds; ++i) {
        game.StepSeconds(1);
        game.application().platform().Draw();
    }
}

// Empty when the object does not exist as well as when no pixel of it can be reached, so callers
// can ask about screens that may never open.
std::optional<engine::Vec2> ReachablePixel(const Driver& game, std::string_view path) {
    const engine::Ref<engine::Object> object = game.Find(path);
    return object ? engine::ui::ReachablePixel(*object) : std::nullopt;
}

/// Which screens and pop-ups lie on the way depends on the rewards.
void ReturnToHall(Driver& game) {
    constexpr const char* kWayBack[] = {
        "LevelUpPanel/bg",
        "AchieveAnimation/Bottom/normal_res/content/ok_btn",
        "BattlePanel/end_panel/back",
        "BattlePanel/cup_panel/bg",
        "BattlePanel/detail_panel/main_panel/ok_btn",
        "BattlePanel/result_panel/baseboard/return",
    };
    game.WaitUntil("the hall", [&] {
        Watch(game, 1);
        for (const char* button : kWayBack) {
            if (const auto pixel = ReachablePixel(game, button)) {
                test::Tap(*pixel);
                // One tap a round: it may change what is on screen, so the buttons are looked up
                // afresh after the next second.
                break;
            }
        }
        return ReachablePixel(game, InHall(hall_button::kPlay)).has_value();
    });
}

void PlayBattle(Driver& game, bool online) {
    online ? test::EnterSingleBattle(game) : test::EnterOfflineBattle(game);
    Watch(game, online ? 3 : kSecondsPerOfflineBattle);
    test::AwaitEnd(game);
    ReturnToHall(game);
}

// Odd battles are offline and even ones online, so the two warm-up battles cover one of each. The
// growth is then that of battles 3 to 10, four of each kind.
double GrowthMegabytes(Driver& game) {
    double warm = 0;
    for (int battle = 1; battle <= kBattles; ++battle) {
        PlayBattle(game, /*online=*/battle % 2 == 0);
        if (battle == kWarmUpBattles) warm = bench::ResidentMegabytes();
    }
    return bench::ResidentMegabytes() - warm;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before anything else, since the child runs this same program and would otherwise start
    // launches of its own. The `string_view` makes this a comparison of text, not of pointers.
    if (argc > 1 && argv[1] == std::string_view("--first-frame")) {
        DrawFirstFrame();
        return EXIT_SUCCESS;
    }
    bench::Report("first_frame_ms", FirstFrameMilliseconds(argv[0]), "ms");

    const test::TempFolder data;
    Driver game(OptionsFor(data));
    game.Wait("HallPanel");
    game.WaitGone("LoadPanel");
    const std::vector<double> frames = HallFrames(game);
    bench::Report("hall_frame_ms", bench::Percentile(frames, 99), "ms");
    bench::Report("hall_frame_median_ms", bench::Percentile(frames, 50), "ms");
    // Battles come last, so the hall's frames are timed before any battle has filled a cache.
    bench::Report("battles_rss_growth_mb", GrowthMegabytes(game), "MB");
}
