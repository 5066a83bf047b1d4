#pragma once

// The screen as a player meets it. Paths start below "UIRoot"; a failure throws, naming the path.

#include <string_view>

#include "engine/core/object.h"

namespace test {

engine::Object& Ui(std::string_view path);

/// There, and active all the way up.
bool IsShown(std::string_view path);

/// Queues a mouse click on the widget for the next frame. Throws when it is hidden or covered.
void QueueClick(std::string_view path);

}  // namespace test
