#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/shell/date_time.h"

namespace game {

/// The server's clock, continued by the device's between syncs. Times are milliseconds since 1970 UTC; days,
/// weeks and months turn in the server's zone, UTC+8. Operations that take text throw `std::invalid_argument`
/// unless it is a decimal integer.
class ServerClock {
public:
    static void set_server_time(uint64_t server_time);
    static void set_server_time(std::string_view server_time);

    /// Before the first sync this is `native_now()`.
    static uint64_t now();
    static std::string now_string();
    /// The device's wall clock, in milliseconds since the year 1.
    static uint64_t native_now();
    /// What the device's wall clock shows.
    static DateTime device_now();

    /// What the server's wall clock shows now, and showed at `time`.
    static DateTime dtnow();
    static DateTime time2dt(uint64_t time);
    /// What the device's wall clock showed at a server time.
    static DateTime get_time_show(uint64_t time);
    static DateTime get_time_show(std::string_view time);
    /// The device's wall clock at a number of seconds since 1970 UTC.
    static DateTime GetTime(std::string_view timeStamp);

    /// Milliseconds until 23:59:59 on the server.
    static int32_t last_time_today();
    /// Whether the time of day lies before hour:minute.
    static bool is_small(const DateTime& dt, int hour, int minute);
    static bool is_same_day(const DateTime& old_dt, const DateTime& new_dt);

    /// Whether the daily reset at hour:minute has passed since `old_time`.
    static bool trigger_time(uint64_t old_time, int hour, int minute);
    /// Whether a Monday has begun since `old_time`.
    static bool trigger_week_time(uint64_t old_time);
    static bool trigger_month_time(uint64_t old_time);
    /// The number of midnights since `old_time`.
    static int32_t run_day(uint64_t old_time);

    /// The hour in UTC+8 by the device's own clock; both log it.
    static int32_t GetStandardTimeHour();
    static void GetStandardTime();

private:
    static inline int64_t dtime_ = 0;   ///< `native_now()` minus server time.
    static inline int64_t dtime1_ = 0;  ///< Device wall clock minus server wall clock.
    static const bool kReset;
};

}  // namespace game
