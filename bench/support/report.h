#pragma once

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

namespace bench {

/// Prints one "name value unit" line.
void Report(std::string_view name, double value, std::string_view unit);

/// The mean milliseconds of one call, over as many calls as it takes to be sure.
double MeanMilliseconds(const std::function<void()>& work);

/// The milliseconds of a single call, for work that cannot be repeated.
template <class Work>
double Milliseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Percentile(std::vector<double> samples, double percent);

/// The memory that this process holds now.
double ResidentMegabytes();
/// Of that, the pages of files: the code and constant data of the program and of the libraries it loaded,
/// the graphics driver's among them. The rest is what the process allocated.
double ResidentFileMegabytes();

}  // namespace bench
