#include "game/shell/date_time.h"

#include <fmt/format.h>

#include <chrono>

namespace game {
namespace {

std::chrono::local_days DateOf(const DateTime& time) {
    return std::chrono::local_days(std::chrono::year(time.year) / time.month / time.day);
}

}  // namespace

DateTime DateTime::FromEpochMs(int64_t ms) {
    const int64_t of_day = (ms % kDayMs + kDayMs) % kDayMs;
    const int64_t days = ms / kDayMs - (ms % kDayMs < 0 ? 1 : 0);
    const std::chrono::year_month_day date{std::chrono::local_days(std::chrono::days(days))};
    return {
        .year = static_cast<int>(date.year()),
        .month = static_cast<int>(static_cast<unsigned>(date.month())),
        .day = static_cast<int>(static_cast<unsigned>(date.day())),
        .hour = static_cast<int>(of_day / kHourMs),
        .minute = static_cast<int>(of_day % kHourMs / kMinuteMs),
        .second = static_cast<int>(of_day % kMinuteMs / kSecondMs),
        .millisecond = static_cast<int>(of_day % kSecondMs),
    };
}

int64_t DateTime::epoch_ms() const {
    return DateOf(*this).time_since_epoch().count() * kDayMs + hour * kHourMs + minute * kMinuteMs +
           second * kSecondMs + millisecond;
}

int DateTime::weekday() const { return static_cast<int>(std::chrono::weekday(DateOf(*this)).c_encoding()); }

std::string DateTime::stamp() const {
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", year, month, day, hour, minute, second);
}

}  // namespace game
