#pragma once

#include <cstddef>
#include <string_view>

#include "game/shell/prelude.h"

namespace game {

/// Keeps what the input holds within `units` UTF-16 units, as the server counts them, however it was typed
/// or pasted; only whole characters stay.
void LimitUtf16(BEventListener& panel, TextInput& input, size_t units);

/// Writes the code of an expression, "[#id]", at the end of the input, unless its text already fills the
/// width that an input of the chat screens gives it.
void AppendExpression(TextInput& input, std::string_view id);

}  // namespace game
