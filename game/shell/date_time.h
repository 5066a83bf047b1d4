#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace game {

inline constexpr int64_t kSecondMs = 1000;
inline constexpr int64_t kMinuteMs = 60 * kSecondMs;
inline constexpr int64_t kHourMs = 60 * kMinuteMs;
inline constexpr int64_t kDayMs = 24 * kHourMs;
inline constexpr int64_t kWeekMs = 7 * kDayMs;

/// What a wall clock and a calendar show, with no zone attached.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    /// The reading `ms` milliseconds after 1970-01-01 00:00 on the same wall clock.
    static DateTime FromEpochMs(int64_t ms);
    int64_t epoch_ms() const;

    /// Sunday is 0, Saturday 6.
    int weekday() const;
    /// yyyyMMddHHmmss, appended to addresses so that no cache answers them.
    std::string stamp() const;

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace game
