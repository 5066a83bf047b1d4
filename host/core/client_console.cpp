#include "host/core/client_console.h"

#include <atomic>
#include <cctype>
#include <stdexcept>

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"

namespace Tavrin::Client::Console {
namespace {

std::string Joined(const Objects& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        text += values[i].ToText();
    }
    return text;
}

std::atomic<bool> enabled{true};
/// A page may turn the log off; a new launch has it on.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Add("Console", [] { enabled = true; });

void Write(engine::LogLevel level, std::string_view prefix, const std::string& text) {
    if (!enabled.load(std::memory_order_relaxed)) return;
    engine::Log::Write(level, std::string(prefix) + text);
}

constexpr std::string_view kInfo = "[INFO] ";
constexpr std::string_view kError = "[ERROR] ";
constexpr std::string_view kWarning = "[WARNING] ";

}  // namespace

void SetEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }
bool Enabled() { return enabled.load(std::memory_order_relaxed); }

std::string Format(std::string_view format, const Objects& arguments) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            text += c;
            ++i;
        } else if (c == '{') {
            const std::size_t close = format.find('}', i);
            if (close == std::string_view::npos)
                throw std::invalid_argument("Input string was not in a correct format.");
            const std::string_view field = format.substr(i + 1, close - i - 1);
            const std::string_view digits = field.substr(0, field.find_first_of(",:"));
            std::size_t index = 0;
            if (digits.empty()) throw std::invalid_argument("Input string was not in a correct format.");
            for (const char d : digits) {
                if (!std::isdigit(static_cast<unsigned char>(d)))
                    throw std::invalid_argument("Input string was not in a correct format.");
                index = index * 10 + static_cast<std::size_t>(d - '0');
            }
            if (index >= arguments.size())
                throw std::out_of_range(
                    "Index (zero based) must be greater than or equal to zero and less than the "
                    "size of the argument list.");
            text += arguments[index].ToText();
            i = close;
        } else {
            text += c;
        }
    }
    return text;
}

void WriteLine(const Value& value) { Write(engine::LogLevel::kInfo, kInfo, value.ToText()); }
void WriteLine(const Objects& values) { Write(engine::LogLevel::kInfo, kInfo, Joined(values)); }
void WriteLineFormat(std::string_view format, const Objects& arguments) {
    Write(engine::LogLevel::kInfo, kInfo, Format(format, arguments));
}

void WriteError(const Value& value) { Write(engine::LogLevel::kError, kError, value.ToText()); }
void WriteError(const Objects& values) { Write(engine::LogLevel::kError, kError, Joined(values)); }
void WriteErrorFormat(std::string_view format, const Objects& arguments) {
    Write(engine::LogLevel::kError, kError, Format(format, arguments));
}

void WriterWarning(const Value& value) { Write(engine::LogLevel::kWarning, kWarning, value.ToText()); }
void WriterWarning(const Objects& values) { Write(engine::LogLevel::kWarning, kWarning, Joined(values)); }
void WriterWarningFormat(std::string_view format, const Objects& arguments) {
    Write(engine::LogLevel::kWarning, kWarning, Format(format, arguments));
}

}  // namespace Tavrin::Client::Console
