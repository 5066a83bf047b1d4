#pragma once

// What a player would find on screen, for the programs that drive the interface.

#include <optional>
#include <string>

#include "engine/core/object.h"

namespace engine::ui {

/// The object is active and has an enabled hit area, though it may be covered.
bool TakesClicks(const Object& object);

/// A screen pixel at which a press would reach the object: its centre if that is free.
/// Empty when it takes no clicks, or is covered, clipped away or off the screen.
std::optional<Vec2> ReachablePixel(const Object& object);

/// The value of the object's input, or else its label's text with any markup.
std::optional<std::string> TextOf(const Object& object);

}  // namespace engine::ui
