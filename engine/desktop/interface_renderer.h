#pragma once

#include <functional>
#include <unordered_map>

#include "engine/desktop/picture_cache.h"
#include "engine/desktop/quad_batch.h"
#include "engine/desktop/typeface.h"
#include "engine/ui/painter.h"

namespace engine {
class Object;
}

namespace engine::ui {
class Root;
}

namespace engine::desktop {

/// Draws the interface with OpenGL, and gives labels their real font for as long as it lives.
class InterfaceRenderer : private ui::Painter {
public:
    /// Whether a widget whose look, place, opacity and clip stay as they were, as do the pictures it was
    /// drawn from, gives the quads it gave last time without painting itself again, as it does unless told
    /// otherwise: off, every widget paints anew each frame, which gathers the same quads at a higher cost.
    static void KeepPainted(bool keep);

    /// Takes down every active widget, to be drawn by `Draw`. True when one of them hides the whole screen,
    /// so that what would lie beneath it need not be drawn. Not `exact`ly, a sprite shown at a new size may
    /// be drawn from another for a frame or two.
    bool Gather(bool exact, const std::function<bool(const ui::Root&)>& which = nullptr);
    /// The pixels in which what was gathered differs from what was last drawn, or may.
    RedrawArea Changed() const;
    /// Sends the pictures drawn for what was gathered into their textures, as `Draw` does first. Called
    /// before anything else of a frame is drawn, it spares a wait: the driver finishes all the drawing in
    /// its hands before it writes to a texture.
    void UploadPictures() { pictures_.UploadDrawn(); }
    /// Draws what was gathered within `area` over what the bound framebuffer holds, keeping inside its boxes
    /// by the scissor alone.
    void Draw(const RedrawArea& area);
    /// Of the last `Draw`, the pixels drawn from a pulsing picture's sampled pixels.
    long sampled_pixels() const { return batch_.sampled_pixels(); }
    /// Of the last `Draw`, the pixels drawn in their plain colour.
    long plain_pixels() const { return batch_.plain_pixels(); }
    /// Draws the pictures and letters that the widgets of `tree` would show, inactive ones too, to be kept
    /// until they are first shown.
    void Prepare(const Object& tree);
    /// Of the pages that hold the pictures, used or not.
    size_t picture_texels() const { return pictures_.texels(); }
    int pictures_drawn() const { return pictures_.drawn_in_frame(); }

private:
    /// What a widget painted, and all that it was painted from.
    struct Painted {
        std::uint64_t look = 0;
        std::uint64_t pictures = 0;  ///< The picture cache's changes.
        Mat4 transform{0};
        float opacity = 0;
        std::optional<ui::Clip> clip;
        Vec2 screen{0};
        bool keepable = false;  ///< False when it was drawn from an image, which must be sent while gathered.
        bool covers = false;    ///< It hid all that came before it.
        int gathered = 0;       ///< The last gathering that met it.
        struct Quad {
            GLuint texture;
            std::array<QuadVertex, 4> corners;
            std::optional<ui::Rect> opaque;
            std::optional<Vec4> plain;
        };
        std::vector<Quad> quads;
    };

    void PaintWidget(const ui::Widget& widget, float opacity) override;
    void SetClip(const std::optional<ui::Clip>& clip) override;
    void SetTransform(const Mat4& to_interface) override;
    void PaintRect(const ui::Rect& area, Color top, Color bottom) override;
    void PaintSprite(const ui::SpriteArt& art, float magnification, std::span<const ui::Patch> patches,
                     Color color) override;
    void PaintImage(const std::shared_ptr<const Image>& image, const ui::Rect& area, Color color) override;
    void PaintGlyph(const ui::Glyph& glyph, Vec2 position, Color top, Color bottom) override;

    /// The patch's first two corners take `bottom`, the others `top`.
    void Add(const TextureRegion& region, const ui::Patch& patch, Color top, Color bottom,
             const std::optional<ui::Rect>& opaque = std::nullopt);
    /// In interface space, where the sprite's patch, drawn upright and opaque, hides what is beneath it.
    std::optional<ui::Rect> Opaque(const TextureRegion& region, const ui::Patch& patch) const;

    std::unordered_map<const ui::Widget*, Painted> painted_;
    Painted* painting_ = nullptr;  ///< Of the widget being painted.
    int gathered_ = 0;
    std::optional<ui::Clip> clip_;
    Mat4 transform_{1};

    Typeface typeface_;
    PictureCache pictures_{typeface_};
    QuadBatch batch_;
    std::vector<ui::Patch> kept_patches_;  ///< Of the patch being drawn.
    bool clipped_ = false;
    bool covered_ = false;
    std::uint64_t drawn_rewrites_ = 0;  ///< The picture cache's, when the interface was last drawn.
    Vec2 origin_{0, 0};
    Vec2 right_{1, 0};
    Vec2 up_{0, 1};
    float scale_ = 1;
};

}  // namespace engine::desktop
