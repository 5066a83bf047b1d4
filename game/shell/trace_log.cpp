/*
 * Replaces "{0}", "{1}" and so on, one value at a time; a surplus value changes nothing.
 */
#include "game/shell/trace_log.h"

#include "engine/core/replace_all.h"

namespace game {

std::string D::Fill(std::string_view content, std::initializer_list<std::string> values) {
    std::string text(content);
    int index = 0;
    for (const std::string& value : values) {
        text = engine::ReplaceAll(std::move(text), fmt::format("{{{}}}", index++), value);
    }
    return text;
}

}  // namespace game
