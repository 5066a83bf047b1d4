#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Tavrin::DateTimeExtension {

using DateTime = std::chrono::system_clock::time_point;

inline const DateTime timeStampStartTime{};

/// Whole seconds, or milliseconds, since 1970 UTC, cut toward zero.
std::int64_t DateTimeToTimeStamp(DateTime time);
std::int64_t DateTimeToLongTimeStamp(DateTime time);
DateTime TimeStampToDateTime(std::int64_t seconds);
DateTime LongTimeStampToDateTime(std::int64_t milliseconds);

}  // namespace Tavrin::DateTimeExtension
