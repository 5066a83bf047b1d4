#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/render_target.h"
#include "host/avatar/paint/binary_stream.h"
#include "host/avatar/paint/paint_material.h"
#include "host/avatar/paint/texture_2d.h"

// All the painting's traffic between render targets and readable pictures.
namespace Tavrin::GameObjectExtension {

void Clear(engine::RenderTarget& target);
/// Lays the source, stretched into the rectangle, over what the target holds: through the material when
/// there is one, else plainly over.
void DrawTexture(engine::RenderTarget& target, engine::PixelRect rect, const engine::Image& source,
                 const Paint::PaintMaterial* material = nullptr);
/// A copy of the whole target, named after it and a new GUID.
std::shared_ptr<Paint::Texture2D> ReadTexture2D(const engine::RenderTarget& target);

}  // namespace Tavrin::GameObjectExtension

namespace Tavrin::Paint {
class DrawingData;
}  // namespace Tavrin::Paint

namespace Tavrin::Extension {

/// The original with every layer over it, index 0 first, at the first layer's size. Needs a layer.
std::shared_ptr<Paint::Texture2D> Combines(const std::vector<std::shared_ptr<Paint::DrawingData>>& layers,
                                           const Paint::Texture2D& original);
/// Four floats: r, g, b, a.
engine::Color ReadColor(Paint::BinaryReader& reader);
void Write(Paint::BinaryWriter& writer, engine::Color color);

}  // namespace Tavrin::Extension
