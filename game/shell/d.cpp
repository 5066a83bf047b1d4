#include "game/shell/d.h"

#include "engine/core/log.h"
#include "game/shell/time_util.h"

namespace game {
namespace {

thread_local bool writing = false;

}  // namespace

bool D::IsWriting() { return writing; }

std::string D::Fill(std::string_view content, std::initializer_list<std::string> values) {
    std::string text(content);
    int index = 0;
    for (const std::string& value : values)
        text = TimeUtil::gsub(text, fmt::format("{{{}}}", index++), value);
    return text;
}

void D::Write(const std::string& line, bool as_error) {
    writing = true;
    engine::Log::Write(as_error ? engine::LogLevel::kError : engine::LogLevel::kInfo, line);
    writing = false;
}

}  // namespace game
