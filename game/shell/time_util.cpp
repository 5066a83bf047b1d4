/*
 * Turns millisecond counts into text for the player and does small text operations on UTF-8. Both
 * duration functions with unit words walk a table of units from the largest down and fetch each
 * word through ScriptText. The text functions decode into whole characters where position matters,
 * and all replacing ends in string_replace. Nothing here keeps state between calls.
 */
#include "game/shell/time_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <regex>

#include "engine/core/parse_number.h"
#include "engine/core/replace_all.h"
#include "engine/core/utf8.h"
#include "game/data/tables/text_tables.h"
#include "game/shell/server_clock.h"

namespace game {
namespace {

struct TimeUnit {
    int64_t length;
    std::string_view word_key;
};

// Largest first: count_time_day passes the remainder down from unit to unit, and its `type` counts
// entries from the front.
constexpr std::array kCountdownUnits = {
    TimeUnit{kDayMs, "function_001"},
    TimeUnit{kHourMs, "function_002"},
    TimeUnit{kMinuteMs, "function_003"},
};

// Largest first, because count_time_delta stops at the first unit that fits. A month is a flat 30
// days, whatever the calendar says.
constexpr std::array kAgeUnits = {
    TimeUnit{30 * kDayMs, "function_004"},
    TimeUnit{kDayMs, "function_005"},
    TimeUnit{kHourMs, "function_006"},
    TimeUnit{kMinuteMs, "function_007"},
};

std::wstring Widen(std::string_view text) {
    const std::u32string characters = engine::DecodeUtf8(text);
    return {characters.begin(), characters.end()};
}

}  // namespace

std::string TimeUtil::count_time(uint64_t time_) {
    // 3,725,000 ms holds 1 hour; the 125,000 left hold 2 minutes, and the last 5,000 make 5
    // seconds: "01:02:05".
    return fmt::format("{:02}:{:02}:{:02}", time_ / kHourMs, time_ % kHourMs / kMinuteMs,
                       time_ % kMinuteMs / kSecondMs);
}

std::string TimeUtil::count_time_day(int64_t time_, int type) {
    std::string text;
    for (const TimeUnit& unit : kCountdownUnits) {
        // With `type` 2, 90,000,000 ms (25 hours) gives 1 day and 1 hour, then stops before
        // minutes. A `type` of 0 or less gives an empty text.
        if (type-- <= 0) break;
        if (time_ >= unit.length) text += std::to_string(time_ / unit.length) + ScriptText(unit.word_key);
        // Taken even when the unit was left out, where it changes nothing, so each later unit
        // counts only what the larger ones left over.
        time_ %= unit.length;
    }
    return text;
}

std::string TimeUtil::count_time_delta(uint64_t time_) {
    for (const TimeUnit& unit : kAgeUnits) {
        // Rounds down and drops the rest: 90 minutes reads as 1 hour. Zero means that the unit is
        // too large, and the next smaller one is tried.
        if (const uint64_t count = time_ / unit.length)
            return std::to_string(count) + ScriptText(unit.word_key);
    }
    return ScriptText("function_008");
}

std::string TimeUtil::get_time_show(uint64_t time_, int type) {
    const DateTime time = ServerClock::get_time_show(time_);
    const std::string clock = fmt::format("{:02}:{:02}", time.hour, time.minute);
    // Only the clock is padded to two digits; month and day are written as they are.
    if (type == 1) return fmt::format("{}/{}/{}  {}", time.year, time.month, time.day, clock);
    return fmt::format("{}{}{}{}{}", time.month, ScriptText("function_009"), time.day,
                       ScriptText("function_010"), clock);
}

std::string TimeUtil::get_time_show(std::string_view time_, int type) {
    return get_time_show(engine::ParseNumber<int64_t>(time_), type);
}

bool TimeUtil::IsMatch(std::string_view input, std::string_view pattern) {
    // The expression is compiled anew on each call, and a malformed one throws `std::regex_error`.
    return std::regex_search(Widen(input), std::wregex(Widen(pattern)));
}

bool TimeUtil::IsNumeric(std::string_view value) {
    if (value.empty()) return false;
    // Only one sign is taken off, so "+-5" fails on the second.
    if (value.front() == '+' || value.front() == '-') value.remove_prefix(1);
    return value.find_first_not_of("0123456789.") == std::string_view::npos &&
           std::ranges::count(value, '.') <= 1;
}

std::u32string TimeUtil::stringToList(std::string_view value) { return engine::DecodeUtf8(value); }

std::vector<std::string> TimeUtil::stringTotable(std::string_view str) {
    std::vector<std::string> characters;
    for (const char32_t character : stringToList(str))
        characters.push_back(engine::EncodeUtf8({&character, 1}));
    return characters;
}

// Undoes stringTotable; an empty list gives an empty text.
std::string TimeUtil::tableTostring(const std::vector<std::string>& tab) {
    return fmt::to_string(fmt::join(tab, ""));
}

std::string TimeUtil::string_replace(std::string_view string_t, std::string_view pattern,
                                     std::string_view re_str) {
    // An empty pattern gives the text back unchanged and never reaches ReplaceAll.
    return pattern.empty() ? std::string(string_t)
                           : engine::ReplaceAll(std::string(string_t), pattern, re_str);
}

std::string TimeUtil::gsub(std::string_view string_t, std::string_view pattern, std::string_view re_str) {
    return string_replace(string_t, pattern, re_str);
}

std::string TimeUtil::gsub(std::string_view string_t, std::string_view pattern, int32_t re_str) {
    return string_replace(string_t, pattern, std::to_string(re_str));
}

}  // namespace game
