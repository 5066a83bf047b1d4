#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/image.h"

namespace Tavrin::Paint {

/// How a picture is laid on a layer. A plain material lays it over what is there; the brush lays the stamp's
/// shape in its own colour; the rubber wipes colour and alpha where the stamp is.
struct PaintMaterial {
    enum class Shader { Transparent, Brush, Abrasion };

    PaintMaterial(std::string name, Shader shader) : name(std::move(name)), shader(shader) {}

    std::string name;
    Shader shader;
    /// The brush's colour; its alpha is the layer opacity, and 0 paints as opaque, since new layers start at
    /// 0.
    engine::Color color;
    std::shared_ptr<const engine::Image> mainTexture;
};

}  // namespace Tavrin::Paint
