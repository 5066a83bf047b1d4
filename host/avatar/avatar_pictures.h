#pragma once

#include <optional>
#include <string>

#include "engine/core/image.h"
#include "engine/core/object.h"

namespace Tavrin::Avatar {

/// A size x size picture of the object through the main camera, framed to fit, with the camera put back as
/// it was; none without a main camera or anything that draws.
std::optional<engine::Image> Screenshot(engine::Ref<engine::Object> object, int size);

/// Screenshot as PNG bytes; throws when no picture can be taken.
std::string ScreenshotPng(engine::Ref<engine::Object> object, int size);

}  // namespace Tavrin::Avatar
