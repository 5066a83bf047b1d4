// What a frame of the whole program costs at 1280x720, with six players fighting in view.

#include <sys/resource.h>

#include "bench/support/report.h"
#include "engine/core/random.h"
#include "game/battle/battle_players.h"
#include "tests/driver/battle_entry.h"
#include "tests/support/temp_folder.h"

namespace {

using game::BattlePlayers;

/// Long enough for the players to have grown and picked up skills.
constexpr float kWarmUpSeconds = 90;
constexpr int kRounds = 12;
/// The players scatter and revive elsewhere, so each round gathers them again.
constexpr int kFramesPerRound = 150;

void LetARobotPlayForUs() {
    BattlePlayers::me->player.is_ai = 2;
    BattlePlayers::InitAIBaseInfo(BattlePlayers::me->player);
}

/// Milliseconds of CPU that every thread of the process has used so far.
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main() {
    const test::TempFolder data;
    app::Options options{.data_dir = data.path(), .display = app::Display::kOffScreen};
    options.local_server.tutorial = false;
    engine::Random::Seed(1);
    test::Driver game(options);
    test::EnterOfflineBattle(game);
    LetARobotPlayForUs();
    game.StepSeconds(kWarmUpSeconds);

    app::Application& program = game.application();
    program.platform().Draw();
    std::vector<double> work;
    std::vector<double> frames;
    std::vector<double> triangles;
    std::vector<double> calls;
    const double cpu_before = ProcessCpuMilliseconds();
    for (int frame = 0; frame < kRounds * kFramesPerRound; ++frame) {
        if (frame % kFramesPerRound == 0) test::GatherPlayers();
        work.push_back(bench::Milliseconds([&] { program.Step(test::Driver::kFrame); }));
        frames.push_back(work.back() + bench::Milliseconds([&] { program.platform().Draw(); }));
        triangles.push_back(program.platform().statistics().triangles);
        calls.push_back(program.platform().statistics().draw_calls);
    }
    const double cpu_per_frame = (ProcessCpuMilliseconds() - cpu_before) / (kRounds * kFramesPerRound);
    bench::Report("battle_cpu_ms", bench::Percentile(work, 99), "ms");
    bench::Report("battle_frame_ms", bench::Percentile(frames, 99), "ms");
    bench::Report("battle_frame_median_ms", bench::Percentile(frames, 50), "ms");
    // The work of the driver's threads too, which the wall clock hides while cores are free.
    bench::Report("battle_frame_cpu_ms", cpu_per_frame, "ms");
    bench::Report("battle_triangles_median", bench::Percentile(triangles, 50), "triangles");
    bench::Report("battle_draw_calls_median", bench::Percentile(calls, 50), "calls");
    bench::Report("battle_rss_mb", bench::ResidentMegabytes(), "MB");
    bench::Report("battle_rss_file_mb", bench::ResidentFileMegabytes(), "MB");
}
