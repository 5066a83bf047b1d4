#pragma once

#include <exception>
#include <string_view>

namespace engine {

/// Logs and counts the exception being handled.
void ReportException(std::string_view where);

/// Logs and counts a fault that threw nothing, as if it had.
void ReportFault(std::string_view what);

/// Counts the exception being handled without logging it, for a caller that logs it in words of its own.
void CountException();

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

/// Runs a callback whose exception is counted like the frame loop's and then handed to `report`, which logs
/// it as its caller's log has it and may record it as well.
template <class Function, class Report>
void GuardReporting(Function&& function, Report&& report) {
    try {
        function();
    } catch (...) {
        CountException();
        report(std::current_exception());
    }
}

}  // namespace engine
