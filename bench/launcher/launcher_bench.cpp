// The way into the game through the launcher, its packages already stored, against the game started at once.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/report.h"
#include "game/shell/app_facade.h"
#include "tests/driver/driver.h"
#include "tests/support/temp_folder.h"

namespace {

using test::Driver;

constexpr int kLaunches = 5;

app::Options OptionsFor(const std::string& data, bool launcher) {
    app::Options options{.data_dir = data, .launcher = launcher, .display = app::Display::kOffScreen};
    options.local_server.tutorial = false;
    return options;
}

bool InGame() {
    const engine::Ref<game::AppFacade> root = game::AppFacade::_instance;
    return root && root->GameManager();
}

/// Run in a process of its own: plays until the game has drawn its first frame, and says so.
void DrawGameFrame(const std::string& data, bool launcher) {
    app::Application program(OptionsFor(data, launcher));
    while (!InGame()) program.Step(Driver::kFrame);
    program.Step(Driver::kFrame, /*draw=*/true);
    std::puts("drawn");
    std::fflush(stdout);
}

double FirstGameFrameMilliseconds(const char* this_program, const std::string& data, bool launcher) {
    setenv("BENCHMARK", this_program, /*overwrite=*/1);
    setenv("BENCHMARK_DATA", data.c_str(), /*overwrite=*/1);
    const char* command = launcher ? R"(exec "$BENCHMARK" --game-frame launcher "$BENCHMARK_DATA")"
                                   : R"(exec "$BENCHMARK" --game-frame direct "$BENCHMARK_DATA")";
    std::vector<double> launches;
    for (int i = 0; i < kLaunches; ++i) {
        std::unique_ptr<FILE, int (*)(FILE*)> child(nullptr, pclose);
        launches.push_back(bench::Milliseconds([&] {
            child.reset(popen(command, "r"));
            if (!child || std::fgetc(child.get()) == EOF) throw std::runtime_error("the game drew no frame");
        }));
    }
    return bench::Percentile(launches, 50);
}

/// A first launch through the launcher, whose update is accepted, so that the next find everything stored.
void StorePackages(const std::string& data) {
    Driver game(OptionsFor(data, /*launcher=*/true));
    game.Wait("MsgBox/ani/btn_entry");
    game.Click("MsgBox/ani/btn_entry");
    game.WaitUntil("the game", InGame);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && argv[1] == std::string_view("--game-frame")) {
        DrawGameFrame(argv[3], argv[2] == std::string_view("launcher"));
        return EXIT_SUCCESS;
    }
    const test::TempFolder data;
    StorePackages(data.path());
    const double launcher = FirstGameFrameMilliseconds(argv[0], data.path(), true);
    const double direct = FirstGameFrameMilliseconds(argv[0], data.path(), false);
    bench::Report("launcher_to_game_ms", launcher, "ms");
    bench::Report("launcher_to_game_ratio", launcher / direct, "x");
}
