#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/image.h"
#include "engine/scene/texture.h"

/// Reading a saved painting for showing it: the slot, the unpainted part's record and the layers' pixels.
namespace Tavrin::Avatar::PaintingLayers {

/// The most layers a painting has.
inline constexpr int kMostLayers = 5;

struct Layer {
    std::string name;
    int width = 0;
    int height = 0;
    bool imported = false;
    /// Red, green, blue and alpha of each texel, 0 to 1, rows from the bottom up.
    std::vector<float> rgba;
};

struct Painting {
    std::uint8_t element = 0;
    /// The unpainted part's record, as JSON text.
    std::string part;
    std::vector<Layer> layers;
};

/// Checks every size against the bytes before it allocates, and throws saying what is wrong: a size of zero
/// or less, a pixel count that is not width x height, missing bytes, more than five layers.
Painting Read(std::string_view bytes);

/// The layers laid over the picture in order, bottom first, blending straight alpha "over"; a layer of
/// another size is stretched to the picture's.
engine::Image Composite(const engine::Image& under, const std::vector<Layer>& layers);

}  // namespace Tavrin::Avatar::PaintingLayers
