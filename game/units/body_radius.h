#pragma once

#include <string>

namespace game {

/// A model's collision radius in world units: the `round` of its action script. The rules depend on it, so
/// it is read here, with or without a model on screen.
int BodyRadius(const std::string& model);

}  // namespace game
