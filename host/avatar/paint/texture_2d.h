#pragma once

#include <memory>
#include <string>

#include "engine/core/image.h"

namespace Tavrin::Paint {

/// A picture whose pixels code reads and writes: a copy of a render target, a decoded file, a layer's cache.
/// Showing it shows `image`, which sees later writes once they are applied.
struct Texture2D {
    Texture2D(int width, int height, std::string name)
        : name(std::move(name)), image(std::make_shared<engine::Image>(width, height)) {}

    int width() const { return image->width; }
    int height() const { return image->height; }
    /// Hands the pixel writes to whatever shows the picture.
    void Apply() { image->Changed(); }

    std::string name;
    std::shared_ptr<engine::Image> image;
};

}  // namespace Tavrin::Paint
