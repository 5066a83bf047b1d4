#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Durations and dates as the player reads them, and a few text operations. All times are in milliseconds.
class TimeUtil {
public:
    /// "01:02:05"; the hours are not limited to 24.
    static std::string count_time(uint64_t time_);
    /// The first `type` of days, hours and minutes, each with its unit word; units that are 0 are left out.
    static std::string count_time_day(int64_t time_, int type);
    /// An age in its largest unit: months, days, hours, minutes, or "just now".
    static std::string count_time_delta(uint64_t time_);
    /// A server time on the device's wall clock: "2024/3/7  09:05" for type 1, else without the year.
    static std::string get_time_show(uint64_t time_, int type);
    static std::string get_time_show(std::string_view time_, int type);

    /// Whether the ECMAScript expression matches anywhere in `input`. Both are read as characters, not bytes.
    static bool IsMatch(std::string_view input, std::string_view pattern);
    /// An optional sign, then digits with at most one point.
    static bool IsNumeric(std::string_view value);

    /// The text split into characters. Length limits count with engine::Utf16Length instead.
    static std::u32string stringToList(std::string_view value);
    static std::vector<std::string> stringTotable(std::string_view str);
    static std::string tableTostring(const std::vector<std::string>& tab);

    /// Replaces every occurrence of the plain text `pattern`.
    static std::string string_replace(std::string_view string_t, std::string_view pattern,
                                      std::string_view re_str);
    static std::string gsub(std::string_view string_t, std::string_view pattern, std::string_view re_str);
    static std::string gsub(std::string_view string_t, std::string_view pattern, int32_t re_str);
};

}  // namespace game
