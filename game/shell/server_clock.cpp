/*
 * Keeps server time as two offsets from the device's wall clock, both set at a sync. One leads to
 * the server's timestamp in now() and to device-local display in get_time_show; the other leads to
 * the server's wall clock in dtnow(). The reset checks compare now() with an earlier server time
 * and turn both into UTC+8 dates before looking at hours, weekdays or months.
 */
#include "game/shell/server_clock.h"

#include <ctime>

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/core/time.h"

namespace game {

const bool ServerClock::kReset = engine::LaunchResets::Keep("ServerClock", dtime_, dtime1_);

namespace {

constexpr int64_t kServerZoneMs = 8 * kHourMs;
constexpr int64_t kYearOneTo1970Ms = 719'162 * kDayMs;
constexpr int kDaysPerWeek = 7;
constexpr int kLongestMonthDays = 31;

/// What the device's wall clock shows at that instant, in milliseconds since it showed 1970.
int64_t ToDeviceWallClock(int64_t unix_ms) {
    const std::time_t seconds = unix_ms / kSecondMs;
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone offset is the one in force at that instant, so daylight saving follows the date
    // converted.
    return unix_ms + local.tm_gmtoff * kSecondMs;
}

int64_t DeviceWallClock() { return ToDeviceWallClock(engine::Time::UnixMs()); }

/// 0 for a time that is not in the past.
uint64_t Since(uint64_t old_time, uint64_t now) { return old_time < now ? now - old_time : 0; }

// Makes Monday 0 and Sunday 6, so that within a week the number falls only when a Monday has
// begun.
int DaysSinceMonday(const DateTime& date) { return (date.weekday() + kDaysPerWeek - 1) % kDaysPerWeek; }

}  // namespace

void ServerClock::set_server_time(uint64_t server_time) {
    // This difference contains the device's zone offset. On an accurate device in UTC+2 it is 2
    // hours, which makes dtime1_ minus 6 hours, and dtnow() shows 6 hours more than the device.
    const int64_t ahead = DeviceWallClock() - static_cast<int64_t>(server_time);
    dtime_ = ahead + kYearOneTo1970Ms;
    dtime1_ = ahead - kServerZoneMs;
}

void ServerClock::set_server_time(std::string_view server_time) {
    set_server_time(engine::ParseNumber<int64_t>(server_time));
}

// The year-one constant is in both terms and cancels out, which leaves milliseconds since 1970
// once a sync has been made.
uint64_t ServerClock::now() { return native_now() - dtime_; }

std::string ServerClock::now_string() { return std::to_string(now()); }

uint64_t ServerClock::native_now() { return DeviceWallClock() + kYearOneTo1970Ms; }

DateTime ServerClock::device_now() { return DateTime::FromEpochMs(DeviceWallClock()); }

DateTime ServerClock::dtnow() { return DateTime::FromEpochMs(DeviceWallClock() - dtime1_); }

DateTime ServerClock::time2dt(uint64_t time) {
    // The shift comes first because the date is read without any zone: time 0 shows 08:00 on 1
    // January 1970.
    return DateTime::FromEpochMs(static_cast<int64_t>(time + kServerZoneMs));
}

DateTime ServerClock::get_time_show(uint64_t time) {
    return DateTime::FromEpochMs(static_cast<int64_t>(time + dtime_ - kYearOneTo1970Ms));
}

DateTime ServerClock::get_time_show(std::string_view time) {
    return get_time_show(engine::ParseNumber<int64_t>(time));
}

DateTime ServerClock::GetTime(std::string_view timeStamp) {
    return DateTime::FromEpochMs(ToDeviceWallClock(engine::ParseNumber<int64_t>(timeStamp) * kSecondMs));
}

int32_t ServerClock::last_time_today() {
    const DateTime current = dtnow();
    const DateTime last_second{current.year, current.month, current.day, 23, 59, 59};
    return static_cast<int32_t>(last_second.epoch_ms() - current.epoch_ms());
}

bool ServerClock::is_small(const DateTime& dt, int hour, int minute) {
    return dt.hour < hour || (dt.hour == hour && dt.minute < minute);
}

bool ServerClock::is_same_day(const DateTime& old_dt, const DateTime& new_dt) {
    return old_dt.year == new_dt.year && old_dt.month == new_dt.month && old_dt.day == new_dt.day;
}

bool ServerClock::trigger_time(uint64_t old_time, int hour, int minute) {
    const uint64_t elapsed = Since(old_time, now());
    if (elapsed >= kDayMs) return true;
    const DateTime then = time2dt(old_time);
    const DateTime current = time2dt(old_time + elapsed);
    const bool was_before = is_small(then, hour, minute);
    const bool is_before = is_small(current, hour, minute);
    // Under 24 hours apart, two different days mean one midnight was crossed. For a reset at 5:00,
    // 23:00 to 06:00 has passed it and so has 04:00 to 03:00, with both times on the same side;
    // 23:00 to 04:00 has not.
    return is_same_day(then, current) ? was_before && !is_before : was_before == is_before;
}

bool ServerClock::trigger_week_time(uint64_t old_time) {
    const uint64_t elapsed = Since(old_time, now());
    if (elapsed >= kDaysPerWeek * kDayMs) return true;
    const int then = DaysSinceMonday(time2dt(old_time));
    const int current = DaysSinceMonday(time2dt(old_time + elapsed));
    // The same weekday can mean the same day or almost a week later. Wednesday 20:00 to the next
    // Wednesday 10:00 is over 6 days, so a Monday lies between; Wednesday 08:00 to 20:00 is not.
    return current < then || (current == then && elapsed >= (kDaysPerWeek - 1) * kDayMs);
}

bool ServerClock::trigger_month_time(uint64_t old_time) {
    const uint64_t elapsed = Since(old_time, now());
    // The length test catches the same month of another year, which comparing month numbers alone
    // would miss.
    return elapsed >= kLongestMonthDays * kDayMs ||
           time2dt(old_time + elapsed).month != time2dt(old_time).month;
}

int32_t ServerClock::run_day(uint64_t old_time) {
    const uint64_t whole_days = Since(old_time, now()) / kDayMs;
    // The remainder is under a day and holds at most one midnight. Monday 22:00 to Thursday 01:00
    // is 2 whole days, and the last 3 hours cross midnight, which gives 3.
    return static_cast<int32_t>(whole_days) + (trigger_time(old_time + whole_days * kDayMs, 0, 0) ? 1 : 0);
}

int32_t ServerClock::GetStandardTimeHour() {
    const int hour = time2dt(engine::Time::UnixMs()).hour;
    engine::Log::Info("hour in UTC+8: {}", hour);
    return hour;
}

void ServerClock::GetStandardTime() {
    engine::Log::Info("device time: {}", device_now().stamp());
    GetStandardTimeHour();
}

}  // namespace game
