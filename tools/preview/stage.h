#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace preview {

/// How a subject is posed and looked at. What is left empty comes from the subject's own camera or its size.
struct Staging {
    std::vector<std::string> states;
    std::optional<engine::Vec3> position;
    std::optional<engine::Vec2> angles;
    std::optional<float> field_of_view;
    float zoom = 1;
    engine::Vec3 velocity;
    std::string background = "#C9DDF2";
};

/// Fills the world with a template, scene or mesh as it is after `seconds`, and a camera that shows it.
void Stage(engine::World& world, const std::string& subject, float seconds, const Staging& staging);

}  // namespace preview
