#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/core/image.h"
#include "host/avatar/paint/paint_brush.h"
#include "host/avatar/paint/paint_material.h"
#include "host/core/singleton.h"

namespace Tavrin::Paint {

/// The brush, shared by every painting for as long as the program runs. Its colour is the brush material's.
class DrawingSetting : public Singleton<DrawingSetting> {
public:
    static constexpr int kLayerLimit = 5;

    /// The stamp, the materials, white, width 4 and the pen.
    void Initialized();
    void SetPaintbrushColor(engine::Color color) { material.color = color; }
    void SetPaintBrush(PaintBrush brush) { paintBrush = brush; }
    void SetBrushWidth(float width) { paintWidth = width; }
    void SetBrushTexture(std::shared_ptr<const engine::Image> texture) { paintTexture = std::move(texture); }

    int layerLimit = kLayerLimit;
    /// The side of the square stamp, in texels.
    float paintWidth = 4;
    PaintBrush paintBrush = PaintBrush::Pen;
    std::shared_ptr<const engine::Image> paintTexture;
    PaintMaterial material{"Brush", PaintMaterial::Shader::Brush};
    PaintMaterial abrasionMaterial{"Abrasion", PaintMaterial::Shader::Abrasion};
};

/// The stamp of pen, brush and rubber: a round tip, solid to its edge so that strokes stay crisp.
std::shared_ptr<const engine::Image> RoundStamp();

}  // namespace Tavrin::Paint
