#pragma once

#include <string>
#include <string_view>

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

/// Fills "{0}", "{1}"... with the arguments' texts; "{{" and "}}" are literal braces.
std::string Format(std::string_view format, const Objects& arguments);

}  // namespace Tavrin::Client::Console
