/*
 * Paints an image over the widget's area, or nothing while it has no pixels.
 */
#include "engine/ui/texture.h"

#include "engine/ui/painter.h"

namespace engine::ui {

void Texture::Paint(Painter& painter, float opacity) const {
    if (image_ && !image_->pixels.empty()) painter.PaintImage(image_, area(), Faded(color(), opacity));
}

}  // namespace engine::ui
