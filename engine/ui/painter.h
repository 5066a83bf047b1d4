#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/sprite_mesh.h"

namespace engine {
struct Image;
}

namespace engine::ui {

struct SpriteArt;
class Widget;

/// A window in interface space; what is drawn fades out over `softness` units inside its edges.
struct Clip {
    Rect area;
    Vec2 softness{0, 0};

    bool operator==(const Clip&) const = default;
};

struct Glyph {
    char32_t code = 0;
    float font_size = 0;
    float outline = 0;  ///< Units by which the shape is grown all round.
};

/// What widgets draw with, back to front. Colours above 1 brighten a picture towards white.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void SetClip(const std::optional<Clip>& clip) = 0;
    /// Maps the positions of the calls that follow into interface space.
    virtual void SetTransform(const Mat4& to_interface) = 0;

    virtual void PaintRect(const Rect& area, Color top, Color bottom) = 0;
    /// `magnification` is how many times its natural size the picture appears, before the transform.
    virtual void PaintSprite(const SpriteArt& art, float magnification, std::span<const Patch> patches,
                             Color color) = 0;
    virtual void PaintImage(const std::shared_ptr<const Image>& image, const Rect& area, Color color) = 0;
    /// `position` is the glyph's left edge at the middle of its line.
    virtual void PaintGlyph(const Glyph& glyph, Vec2 position, Color top, Color bottom) = 0;
    /// Has the widget paint itself, at the clip and transform set. A painter that keeps what it drew may
    /// draw that again while the widget's look and all it was given stay the same.
    virtual void PaintWidget(const Widget& widget, float opacity);
};

}  // namespace engine::ui
