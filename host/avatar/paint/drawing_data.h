#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/render_target.h"
#include "host/avatar/paint/binary_stream.h"
#include "host/avatar/paint/paint_material.h"
#include "host/avatar/paint/texture_2d.h"

namespace Tavrin::Paint {

/// One layer of a painting: its picture in a render target, mirrored in a pixel cache when values are needed.
/// Brush places are texture coordinates of the part, v = 0 at the bottom.
class DrawingData {
public:
    /// No picture yet: for the reader of saved layers.
    explicit DrawingData(std::string name);
    /// The render target is left for the caller to clear.
    DrawingData(int width, int height, std::string name);

    const std::string& name() const { return _name; }
    /// Renames the render target and the cache with it.
    void set_name(std::string name);
    int width() const { return _width; }
    int height() const { return _height; }
    const engine::RenderTarget& texture() const { return *_texture; }
    engine::RenderTarget& texture() { return *_texture; }
    /// Shared with the undo history, which may outlive the layer.
    const std::shared_ptr<engine::RenderTarget>& shared_texture() const { return _texture; }
    const std::shared_ptr<Texture2D>& cache() const { return _tempCache; }
    bool isImport() const { return _isImport; }
    float alpha() const { return _alpha; }

    /// Pen and brush: a stamp in the brush colour at the layer's opacity.
    void Drawing(float u, float v);
    /// Rubber: wipes the stamp's square.
    void Abrasion(float u, float v);
    /// Paint bucket: every pixel takes the colour, keeping its own alpha.
    void SetColor(float u, float v, engine::Color color);
    /// The opacity of every coloured pixel; nothing before the first pen, brush or rubber stamp.
    void SetAlpha(float alpha);
    void OnStartDrag(float u, float v);
    /// Moves the picture by whole texels, wrapping round at the edges.
    void DragDrawing(float u, float v);
    /// Scales the picture about its centre, relative to the layer as it was after its last change. Throws as
    /// `EnsureResizable` does, before it changes anything.
    void Resize(float size);
    /// Throws std::out_of_range for a factor that is no number or that would give a side more texels than a
    /// picture's side can hold.
    void EnsureResizable(float size) const;
    /// Lays a decoded picture over the layer, stretched to it.
    void Import(const engine::Image& picture, const std::string& md5);
    void OnDrawingCompleted() {}

    /// Reads the picture into the cache and uploads it.
    void WriteColor(int x, int y);
    engine::Color getColor(int x, int y) const;
    void setColor(int x, int y, engine::Color color);

    /// The saved layer record: name, size, whether drawn or imported, and its pixels as floats.
    void Write(BinaryWriter& writer);
    /// Checks the sizes against the bytes left before it allocates anything.
    static std::shared_ptr<DrawingData> GenerateToBinary(BinaryReader& reader);

    /// Set by stamps and imports; `Resize` then refreshes the cache from the picture.
    bool isChange = false;

private:
    /// None when the stamp cannot reach the layer.
    std::optional<engine::PixelRect> StampSquare(float u, float v) const;
    engine::PixelRect Whole() const {
        return {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
    }
    void ReadIntoCache();
    /// Brings the cache up to the picture, copying only what changed since they last agreed.
    void RefreshCache();
    /// The cache uploaded and drawn back into the cleared picture.
    void RedrawFromCache();
    void CreatePicture(int width, int height);

    std::string _name;
    float _alpha = 0;
    engine::Vec2 _position{0};
    std::shared_ptr<Texture2D> _tempCache;
    std::shared_ptr<engine::RenderTarget> _texture;
    /// The cache as of the last pen, brush or rubber stamp; none before. Opacity reads the picture itself, so
    /// only whether there is one matters.
    std::shared_ptr<const engine::Image> colors;
    /// The picture's revision when the cache last agreed with it.
    std::uint64_t cached_revision_ = 0;
    /// The picture's revision as the last resize left it, which scales the cache and not itself.
    std::uint64_t resized_revision_ = 0;
    bool _isImport = false;
    int _width = 0, _height = 0;
    PaintMaterial material{"Unlit/Transparent", PaintMaterial::Shader::Transparent};
};

}  // namespace Tavrin::Paint
