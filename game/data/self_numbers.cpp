// Token amounts and device times, as the screens show and accept them.
#include <fmt/chrono.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/data/rules/tokens.h"
#include "game/data/self.h"
#include "game/shell/date_time.h"

namespace game {
namespace {

// Converts token amounts between fixed point and what the screens show, checks typed numbers and
// formats the device's clock. `IsDigits` serves both text checks and refuses an empty text, which
// is why `IsDecimalSign` rejects ".5" and "5.". Conversions through `float` keep about seven
// significant digits, so they suit display rather than exact sums.
bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string self::getNumRate(uint64_t value) {
    // 15000 gives "1.5": the G format drops trailing zeros, and it changes to an exponent from ten
    // million whole tokens on.
    return fmt::format("{:.7G}", static_cast<float>(value) / rules::kTokenUnit);
}

// A negative number cast to unsigned would become a huge amount, so it is raised to 0 first.
std::string self::getNumRate(int value) { return getNumRate(static_cast<uint64_t>(std::max(0, value))); }

uint64_t self::getNumRateNum(uint64_t value) { return value / rules::kTokenUnit; }

uint64_t self::getNumRateRestore(float value) {
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    const float scaled = value * rules::kTokenUnit;
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(scaled > 0)) return 0;
    // Converting a float that is too large for the integer is undefined, so such values are held
    // at the maximum.
    return scaled < static_cast<float>(kMost) ? static_cast<uint64_t>(scaled) : kMost;
}

bool self::IsInteger(std::string_view text) { return IsDigits(text) && text.front() != '0'; }

bool self::IsDecimalSign(std::string_view text) {
    if (IsInteger(text)) return true;
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    // "05" and "+12" pass, while "0" and "+5" have too few digits.
    if (point == std::string_view::npos) return text.size() >= 2 && IsDigits(text);
    return IsDigits(text.substr(0, point)) && IsDigits(text.substr(point + 1));
}

std::string self::GetTime(double ms) {
    return fmt::format("{:%Y/%m/%d %H:%M:%S} \n",
                       fmt::localtime(static_cast<std::time_t>(std::floor(ms / kSecondMs))));
}

uint64_t self::GetTimeStamp(bool isMillisecond) {
    const int64_t now = engine::Time::UnixMs();
    // Adding half a second rounds to the nearest second: 1600 ms gives 2 and 1400 ms gives 1.
    return isMillisecond ? now : (now + kSecondMs / 2) / kSecondMs;
}

uint64_t self::GetTimeStampCount(uint64_t tempTime) {
    const uint64_t elapsed = GetTimeStamp(true) - tempTime;
    engine::Log::Info("tempTime_2:{}", elapsed);
    return elapsed;
}

}  // namespace game
