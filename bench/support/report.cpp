/*
 * Gives the benchmarks their measures and prints them. Times come from Google Benchmark or as
 * samples reduced to a percentile, and memory is read from Linux's `/proc`, so a system without it
 * gets an exception.
 */
#include "bench/support/report.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace bench {
namespace {

struct MeanCollector : benchmark::BenchmarkReporter {
    bool ReportContext(const Context&) override { return true; }
    // The time is per iteration, in the unit the benchmark was registered with, here milliseconds.
    void ReportRuns(const std::vector<Run>& runs) override { mean = runs.front().GetAdjustedRealTime(); }

    double mean = 0;
};

}  // namespace

void Report(std::string_view name, double value, std::string_view unit) {
    fmt::print("{} {:.3f} {}\n", name, value, unit);
    // Shows each result at once, even if a later benchmark fails.
    std::fflush(stdout);
}

double MeanMilliseconds(const std::function<void()>& work) {
    benchmark::RegisterBenchmark("work", [&](benchmark::State& state) {
        for (auto _ : state) work();
    })->Unit(benchmark::kMillisecond);
    MeanCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // The registered function refers to `work`, which may be gone after this call, and would run
    // again in the next one.
    benchmark::ClearRegisteredBenchmarks();
    return collector.mean;
}

double Percentile(std::vector<double> samples, double percent) {
    std::ranges::sort(samples);
    // Nearest rank, counted from 1: for 5 samples, 50 percent gives 2.5, rounded up to the third.
    // Zero percent is raised to the first, and an empty list makes `at` throw.
    const auto rank =
        static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(samples.size())));
    return samples.at(std::max<std::size_t>(rank, 1) - 1);
}

double ResidentMegabytes() {
    constexpr double kMegabyte = 1024 * 1024;
    long pages = 0;
    long resident_pages = 0;
    // Both figures are in pages; the first, the total size, is read only to get past it.
    if (!(std::ifstream("/proc/self/statm") >> pages >> resident_pages))
        throw std::runtime_error("the system does not tell how much memory is in use");
    return static_cast<double>(resident_pages * sysconf(_SC_PAGESIZE)) / kMegabyte;
}

double ResidentFileMegabytes() {
    constexpr double kKilobytesInMegabyte = 1024;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The figure is in kilobytes; `stod` skips the blanks before it and stops at the unit, so
        // 20480 kB gives 20.
        if (line.starts_with("RssFile:"))
            return std::stod(line.substr(line.find(':') + 1)) / kKilobytesInMegabyte;
    }
    throw std::runtime_error("the system does not tell how much memory is in use");
}

}  // namespace bench
