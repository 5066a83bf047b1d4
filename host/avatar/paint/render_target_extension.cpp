/*
 * Draws pictures on render targets in one of three ways chosen by the material, copies targets
 * back into textures, and on top of these flattens a whole painting. It also holds the reading and
 * writing of colours as four floats, whose order must stay the same on both sides.
 */
#include "host/avatar/paint/render_target_extension.h"

#include <cmath>
#include <stdexcept>

#include "host/avatar/paint/drawing_data.h"
#include "host/avatar/paint/pixel_bytes.h"
#include "host/core/runnable_manager.h"

namespace Tavrin::GameObjectExtension {
namespace {

using engine::Pixel;
using Shader = Paint::PaintMaterial::Shader;

void DrawBrush(engine::RenderTarget& target, engine::PixelRect rect, const engine::Image& stamp,
               engine::Color color) {
    const Pixel ink = Paint::ToPixel(color);
    // The stamp gives the shape, the colour the ink; a layer opacity of 0 has not been set, and paints solid.
    const unsigned opacity = ink.a == 0 ? 255 : ink.a;
    target.Draw(rect, stamp, [&](Pixel shape, Pixel& below) {
        // Scales the stamp's alpha by the opacity, with 127 added so that the division rounds to
        // nearest: a shape of 128 at opacity 128 gives 64.
        const auto alpha = static_cast<std::uint8_t>((shape.a * opacity + 127) / 255);
        if (alpha) engine::BlendOver({ink.r, ink.g, ink.b, alpha}, below);
    });
}

void DrawAbrasion(engine::RenderTarget& target, engine::PixelRect rect, const engine::Image& stamp) {
    target.Draw(rect, stamp, [](Pixel shape, Pixel& below) {
        // What remains is the share the stamp leaves uncovered: an alpha of 200 under a stamp
        // alpha of 128 becomes 100.
        const auto alpha = static_cast<std::uint8_t>((below.a * (255u - shape.a) + 127) / 255);
        // A pixel wiped to alpha 0 loses its colour as well, because `DrawingData::SetAlpha` gives
        // opacity to every pixel that still has colour and would bring it back.
        below = alpha ? Pixel{below.r, below.g, below.b, alpha} : Pixel{};
    });
}

}  // namespace

void Clear(engine::RenderTarget& target) { target.Clear(); }

void DrawTexture(engine::RenderTarget& target, engine::PixelRect rect, const engine::Image& source,
                 const Paint::PaintMaterial* material) {
    // No material means a plain overlay.
    switch (material ? material->shader : Shader::Transparent) {
        case Shader::Brush:
            return DrawBrush(target, rect, source, material->color);
        case Shader::Abrasion:
            return DrawAbrasion(target, rect, source);
        case Shader::Transparent:
            return target.Draw(rect, source);
    }
}

std::shared_ptr<Paint::Texture2D> ReadTexture2D(const engine::RenderTarget& target) {
    auto copy = std::make_shared<Paint::Texture2D>(0, 0, target.name() + "_" + Execute::NewGuidText());
    *copy->image = target.image();
    // The copy starts its own change history. Callers that need to know which state of the target
    // it shows must note the target's revision themselves, as `DrawingData` does.
    copy->image->revision = 0;
    copy->image->changes = {};
    return copy;
}

}  // namespace Tavrin::GameObjectExtension

namespace Tavrin::Extension {

std::shared_ptr<Paint::Texture2D> Combines(const std::vector<std::shared_ptr<Paint::DrawingData>>& layers,
                                           const Paint::Texture2D& original) {
    if (layers.empty()) throw std::invalid_argument("a painting without layers has nothing to combine");
    // The first layer sets the size of the result; the original and the other layers are drawn at
    // their own sizes, not stretched to it.
    engine::RenderTarget target(layers.front()->width(), layers.front()->height());
    GameObjectExtension::Clear(target);
    GameObjectExtension::DrawTexture(
        target, {0, 0, static_cast<float>(original.width()), static_cast<float>(original.height())},
        *original.image);
    for (const auto& layer : layers) {
        GameObjectExtension::DrawTexture(
            target, {0, 0, static_cast<float>(layer->width()), static_cast<float>(layer->height())},
            layer->texture().image());
    }
    return GameObjectExtension::ReadTexture2D(target);
}

engine::Color ReadColor(Paint::BinaryReader& reader) {
    engine::Color color;
    // Separate statements fix the order of the reads. If the data ends partway, the reader throws
    // with the earlier channels already consumed.
    color.r = reader.ReadSingle();
    color.g = reader.ReadSingle();
    color.b = reader.ReadSingle();
    color.a = reader.ReadSingle();
    return color;
}

void Write(Paint::BinaryWriter& writer, engine::Color color) {
    for (const float channel : {color.r, color.g, color.b, color.a}) writer.Write(channel);
}

}  // namespace Tavrin::Extension
