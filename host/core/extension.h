#pragma once

#include <memory>
#include <string>

#include "host/core/client_console.h"
#include "host/core/date_time_extension.h"
#include "host/core/runnable.h"
#include "host/core/value.h"

/// Typed reading of object arrays: set-up data and task results.
namespace Tavrin::Extension {

/// The first element that is a T, or none.
template <class T>
T GetAndCast(const Objects& list) {
    for (const Value& element : list)
        if (element.Is<T>()) return element.As<T>();
    return T{};
}
template <class T>
T GetAndCast(const Objects& list, T fallback) {
    for (const Value& element : list)
        if (element.Is<T>()) return element.As<T>();
    return fallback;
}
/// The element at the index when it is a T, or none.
template <class T>
T GetAndCast(const Objects& list, std::size_t index) {
    return index < list.size() && list[index].Is<T>() ? list[index].As<T>() : T{};
}
template <class T>
T CastOrDefault(const Objects& list, std::size_t index, T fallback) {
    return index < list.size() && list[index].Is<T>() ? list[index].As<T>() : fallback;
}

/// "yyyyMMddHHmmssffff" in local time.
std::string GetTimeString(DateTimeExtension::DateTime time);

}  // namespace Tavrin::Extension
