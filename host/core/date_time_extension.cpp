#include "host/core/date_time_extension.h"

namespace Tavrin::DateTimeExtension {

std::int64_t DateTimeToTimeStamp(DateTime time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time - timeStampStartTime).count();
}

std::int64_t DateTimeToLongTimeStamp(DateTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time - timeStampStartTime).count();
}

DateTime TimeStampToDateTime(std::int64_t seconds) {
    return timeStampStartTime + std::chrono::seconds(seconds);
}

DateTime LongTimeStampToDateTime(std::int64_t milliseconds) {
    return timeStampStartTime + std::chrono::milliseconds(milliseconds);
}

}  // namespace Tavrin::DateTimeExtension
