/*
 * Keeps one atomic count of reported failures for the whole program, and logs each except those
 * from CountException.
 */
#include "engine/core/guard.h"

#include <atomic>
#include <exception>

#include "engine/core/log.h"

namespace engine {
namespace {

std::atomic<int> reported_count = 0;

}  // namespace

void ReportException(std::string_view where) {
    ++reported_count;
    try {
        // Rethrows the current exception to learn its type; with none being handled this ends the
        // program.
        throw;
    } catch (const std::exception& error) {
        Log::Error("Exception in {}: {}", where, error.what());
    } catch (...) {
        Log::Error("Unknown exception in {}", where);
    }
}

void CountException() { ++reported_count; }

void ReportFault(std::string_view what) {
    ++reported_count;
    Log::Error("{}", what);
}

int ReportedExceptionCount() { return reported_count; }

}  // namespace engine
