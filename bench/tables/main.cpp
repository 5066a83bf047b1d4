// How long start-up spends reading the shipped design tables and building the word filter.
#include "bench/support/report.h"
#include "engine/core/log.h"
#include "game/data/tables/config.h"
#include "game/data/tables/dfa.h"

int main() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const double milliseconds = bench::MeanMilliseconds([] {
        game::Config::Init();
        game::DFA().init();
    });
    bench::Report("tables_load_ms", milliseconds, "ms");
}
