#include "game/lobby/widgets/chat_input.h"

#include "engine/core/utf8.h"
#include "game/data/rules/social.h"

namespace game {
namespace {

/// An input of the chat screens is 20 units of 16 pixels wide, and an expression takes two of them.
constexpr float kWidestForExpression = 20 * 16 - 32;

}  // namespace

void LimitUtf16(BEventListener& panel, TextInput& input, size_t units) {
    input.SetLimit(static_cast<int>(units));
    panel.OnChange(input.object(), [units](Object& changed) {
        TextInput& edited = changed.Get<TextInput>();
        const std::string value = edited.value();
        if (engine::Utf16Length(value) > units) edited.SetValue(rules::Shortened(value, units));
    });
}

void AppendExpression(TextInput& input, std::string_view id) {
    const std::string text = input.value();
    if (input.label().MeasureWidth(text) > kWidestForExpression) return;
    input.SetValue(fmt::format("{}[#{}]", text, id));
}

}  // namespace game
