#pragma once

#include <string_view>

namespace engine {

/// Logs and counts the exception being handled.
void ReportException(std::string_view where);

/// Logs and counts a fault that threw nothing, as if it had.
void ReportFault(std::string_view what);

/// How many exceptions and faults have been reported since the program started. Tests insist on none.
int ReportedExceptionCount();

/// Runs one callback of the frame loop: an exception ends that callback and nothing else.
template <class Function>
void Guard(std::string_view where, Function&& function) {
    try {
        function();
    } catch (...) {
        ReportException(where);
    }
}

}  // namespace engine
