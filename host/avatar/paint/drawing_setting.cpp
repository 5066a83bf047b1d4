/*
 * Sets the shared brush to its starting state and builds the round stamp, which is made once and
 * then reused by each call of `Initialized`.
 */
#include "host/avatar/paint/drawing_setting.h"

namespace Tavrin::Paint {
namespace {

constexpr int kStampSide = 64;
constexpr float kDefaultWidth = 4;

}  // namespace

std::shared_ptr<const engine::Image> RoundStamp() {
    auto stamp = std::make_shared<engine::Image>(kStampSide, kStampSide);
    constexpr float radius = kStampSide / 2.0f;
    for (int y = 0; y < kStampSide; ++y) {
        for (int x = 0; x < kStampSide; ++x) {
            // Measured from the pixel's centre: (0, 31) gives 992.5, within 1024, and is solid,
            // while the corner (0, 0) gives 1984.5 and stays unpainted.
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            if (dx * dx + dy * dy <= radius * radius) stamp->at(x, y) = {255, 255, 255, 255};
        }
    }
    return stamp;
}

void DrawingSetting::Initialized() {
    static const std::shared_ptr<const engine::Image> stamp = RoundStamp();
    paintTexture = stamp;
    material = PaintMaterial("Brush", PaintMaterial::Shader::Brush);
    abrasionMaterial = PaintMaterial("Abrasion", PaintMaterial::Shader::Abrasion);
    material.color = {1, 1, 1, 1};
    paintWidth = kDefaultWidth;
    paintBrush = PaintBrush::Pen;
}

}  // namespace Tavrin::Paint
