#include "host/core/extension.h"

#include <ctime>

#include <fmt/format.h>

namespace Tavrin::Extension {

std::string GetTimeString(DateTimeExtension::DateTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto since = time - std::chrono::system_clock::from_time_t(seconds);
    auto ten_thousandths = std::chrono::duration_cast<std::chrono::microseconds>(since).count() / 100;
    if (ten_thousandths < 0) ten_thousandths += 10000;
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}{:04}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ten_thousandths);
}

}  // namespace Tavrin::Extension
