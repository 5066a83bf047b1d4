/*
 * Checks the server clock, the daily, weekly and monthly resets, and the texts made from times and
 * durations. Three clocks are kept apart: the server's wall clock, eight hours ahead of UTC; the
 * device's, five hours behind it; and the fake Unix time in device_ms_ that drives both. A test
 * syncs with set_server_time and then moves device_ms_ to let time pass.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>

#include "engine/core/time.h"
#include "game/data/tables/text_tables.h"
#include "game/shell/server_clock.h"
#include "game/shell/time_util.h"

namespace game {
namespace {

/// The server time at which the server's wall clock shows this. 4 March 2024 was a Monday.
uint64_t At(int month, int day, int hour, int minute = 0) {
    // The fields are converted as if they were UTC, then moved back eight hours: At(3, 7, 22, 5)
    // is 14:05 UTC, which the device shows as 09:05.
    return DateTime{2024, month, day, hour, minute}.epoch_ms() - 8 * kHourMs;
}

/// A device five hours west of Greenwich.
class ClockTest : public testing::Test {
protected:
    ClockTest() {
        // In a POSIX zone string a positive number lies west of Greenwich, and tzset makes the C
        // library read the new value.
        setenv("TZ", "EST5", 1);
        tzset();
        engine::Time::SetUnixClock([this] { return device_ms_; });
        // The time words, "function_001" to "function_010", read as "<01>" to "<10>" in every language.
        for (int i = 1; i <= 10; ++i) {
            const std::string key = fmt::format("function_{:03}", i), word = fmt::format("<{:02}>", i);
            TextTables::t_scripts[key] = {key, {word, word, word}};
        }
    }
    ~ClockTest() override {
        // The installed clock captures this fixture, so it has to go before the fixture does.
        engine::Time::SetUnixClock({});
        TextTables::t_scripts.Clear();
    }

    int64_t device_ms_ = static_cast<int64_t>(At(3, 7, 22, 5));
};

TEST_F(ClockTest, FollowsTheServerHoweverWrongTheDeviceIs) {
    const uint64_t synced = At(3, 9, 23, 59);
    ServerClock::set_server_time(std::to_string(synced));
    device_ms_ += 90 * kSecondMs;

    // The synced time plus what the device has counted since; the two-day gap between the clocks
    // plays no part.
    EXPECT_EQ(ServerClock::now(), synced + 90 * kSecondMs);
    EXPECT_EQ(ServerClock::dtnow().stamp(), "20240310000030");
    // It is 00:00:30, and the day is counted to 23:59:59, which is 31 seconds short of a full day.
    EXPECT_EQ(ServerClock::last_time_today(), kDayMs - 31 * kSecondMs);
    // The sync happened when the device showed 09:05.
    EXPECT_EQ(TimeUtil::get_time_show(synced, 1), "2024/3/7  09:05");
    EXPECT_EQ(TimeUtil::get_time_show(synced + kDayMs, 2), "3<09>8<10>09:05");
    EXPECT_EQ(ServerClock::GetTime("0"), (DateTime{1969, 12, 31, 19}));
    EXPECT_THROW(ServerClock::set_server_time("12x"), std::invalid_argument);
}

TEST_F(ClockTest, ResetsFallOnTheServersCalendar) {
    // The day turns at 05:00, the week at Monday 00:00 and the month at its first midnight, and an
    // instant exactly on a boundary belongs to the new period. From Monday 10:00 to the next
    // Monday 09:00 is under 168 hours, yet a new week. The row 366 days back falls on 1 March
    // 2023, so equal month numbers do not mean the same month. In the last row the earlier time
    // lies in the future, and nothing triggers.
    const struct {
        uint64_t then, now;
        bool five_o_clock, week, month;
        int midnights;
    } cases[] = {
        {At(3, 5, 4, 59), At(3, 5, 5), true, false, false, 0},
        {At(3, 5, 5), At(3, 5, 5, 30), false, false, false, 0},
        {At(3, 5, 23), At(3, 6, 4), false, false, false, 1},
        {At(3, 5, 23), At(3, 6, 6), true, false, false, 1},
        {At(3, 3, 23, 59), At(3, 4, 0), false, true, false, 1},
        {At(3, 4, 10), At(3, 11, 9), true, true, false, 7},
        {At(3, 4, 0), At(3, 10, 23), true, false, false, 6},
        {At(2, 29, 23), At(3, 1, 1), false, false, true, 1},
        {At(3, 1, 0) - 366 * kDayMs, At(3, 1, 1), true, true, true, 366},
        {At(4, 8, 6), At(3, 5, 6), false, false, false, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(ServerClock::time2dt(test.then).stamp() + " to " +
                     ServerClock::time2dt(test.now).stamp());
        ServerClock::set_server_time(test.now);
        EXPECT_EQ(ServerClock::trigger_time(test.then, 5, 0), test.five_o_clock);
        EXPECT_EQ(ServerClock::trigger_week_time(test.then), test.week);
        EXPECT_EQ(ServerClock::trigger_month_time(test.then), test.month);
        // This counts midnights crossed, not spans of 24 hours: 23:00 to 04:00 gives 1.
        EXPECT_EQ(ServerClock::run_day(test.then), test.midnights);
    }
}

TEST_F(ClockTest, DurationsReadAsText) {
    // Parts of a unit are cut off, not rounded: 59,999 ms is 59 seconds and 47 hours is one day.
    // Hours in count_time do not roll over into days. In count_time_day units of zero are skipped,
    // so a day and a minute shows no hours, and less than a minute or a negative span gives no
    // text.
    const std::pair<std::string, std::string> cases[] = {
        {TimeUtil::count_time(59'999), "00:00:59"},
        {TimeUtil::count_time(3'725'000), "01:02:05"},
        {TimeUtil::count_time(100 * kHourMs), "100:00:00"},
        {TimeUtil::count_time_day(25 * kHourMs, 3), "1<01>1<02>"},
        {TimeUtil::count_time_day(25 * kHourMs + kMinuteMs, 1), "1<01>"},
        {TimeUtil::count_time_day(kDayMs + kMinuteMs, 3), "1<01>1<03>"},
        {TimeUtil::count_time_day(30 * kSecondMs, 3), ""},
        {TimeUtil::count_time_day(-25 * kHourMs, 3), ""},
        {TimeUtil::count_time_delta(45 * kSecondMs), "<08>"},
        {TimeUtil::count_time_delta(47 * kHourMs), "1<05>"},
        {TimeUtil::count_time_delta(30 * kDayMs), "1<04>"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace game
