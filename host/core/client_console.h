#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/guard.h"
#include "host/core/value.h"

/// The launcher's log: lines prefixed "[INFO] ", "[ERROR] " or "[WARNING] ".
namespace Tavrin::Client::Console {

void WriteLine(const Value& value);
void WriteLine(const Objects& values);
void WriteLineFormat(std::string_view format, const Objects& arguments);

void WriteError(const Value& value);
void WriteError(const Objects& values);
void WriteErrorFormat(std::string_view format, const Objects& arguments);

void WriterWarning(const Value& value);
void WriterWarning(const Objects& values);
void WriterWarningFormat(std::string_view format, const Objects& arguments);

/// Switches the whole log on or off, as the platform's debug log is; it starts on. Any thread may write
/// meanwhile.
void SetEnabled(bool enabled);
bool Enabled();

/// Runs a callback whose failure must not stop its caller: what it throws is written as an error line and
/// counted with the engine's failures, and then handed to `also`.
template <class Function, class Also>
void Guarded(Function&& function, Also&& also) {
    engine::GuardReporting(std::forward<Function>(function), [&](const std::exception_ptr& failure) {
        WriteError(failure);
        also(failure);
    });
}

template <class Function>
void Guarded(Function&& function) {
    Guarded(std::forward<Function>(function), [](const std::exception_ptr&) {});
}

/// Fills "{0}", "{1}"... with the arguments' texts; "{{" and "}}" are literal braces.
std::string Format(std::string_view format, const Objects& arguments);

}  // namespace Tavrin::Client::Console
