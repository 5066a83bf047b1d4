#include "host/avatar/paint/drawing_data.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/pixel_bytes.h"
#include "host/avatar/paint/render_target_extension.h"

namespace Tavrin::Paint {
namespace {

namespace GOE = GameObjectExtension;
using engine::Pixel;

constexpr std::size_t kChannels = 4;
constexpr std::size_t kPixelBytes = kChannels * sizeof(float);

/// Each byte's float, so that writing many pixels converts by lookup.
const std::array<float, 256>& ByteFloats() {
    static const std::array<float, 256> floats = [] {
        std::array<float, 256> table{};
        for (int i = 0; i < 256; ++i) table[i] = i / 255.0f;
        return table;
    }();
    return floats;
}

/// `value` modulo `size`, never negative.
int Wrap(int value, int size) { return ((value % size) + size) % size; }

/// A move by `delta` texels, whole ones only, as the shift it makes round a side of `size` texels: the same
/// for any number of whole turns, and none for a move that is no number.
int WrappedShift(float delta, int size) {
    const float whole = std::trunc(delta);
    if (size <= 0 || !std::isfinite(whole)) return 0;
    return Wrap(static_cast<int>(std::fmod(whole, static_cast<float>(size))), size);
}

/// The widest stamp drawn. Centred on a layer, one this wide already covers it all with the middle of its
/// picture, as any wider one does, so a wider brush is drawn at this width, and a centre further off the
/// layer than this misses it, as from any further.
constexpr int kMostStampSide = 1 << 24;

/// A scaled layer's sides, in whole texels, lie below this either way, as a picture's side does.
constexpr float kSideLimit = 2147483648.0f;

std::string Text(float number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

}  // namespace

DrawingData::DrawingData(std::string name) { set_name(std::move(name)); }

DrawingData::DrawingData(int width, int height, std::string name) : DrawingData(std::move(name)) {
    CreatePicture(width, height);
}

void DrawingData::CreatePicture(int width, int height) {
    _width = width;
    _height = height;
    isChange = false;
    _tempCache = std::make_shared<Texture2D>(width, height, _name + "_cache");
    _texture = std::make_shared<engine::RenderTarget>(width, height, _name + "_render");
    cached_revision_ = _texture->image().revision;
}

void DrawingData::set_name(std::string name) {
    _name = std::move(name);
    if (_texture) _texture->set_name(_name);
    if (_tempCache) _tempCache->name = _name + "_cache";
}

std::optional<engine::PixelRect> DrawingData::StampSquare(float u, float v) const {
    const float width = DrawingSetting::instance().paintWidth;
    // A width that is no number, or none above 0, stamps nothing.
    const int side = !(width > 0) ? 0 : width < kMostStampSide ? static_cast<int>(width) : kMostStampSide;
    // Drawing counts rows from the top, texture coordinates from the bottom.
    const float centre_x = static_cast<float>(_width) * u;
    const float centre_y = static_cast<float>(_height) - static_cast<float>(_height) * v;
    constexpr auto kReach = static_cast<float>(kMostStampSide + 1);
    if (!(centre_x > -kReach && centre_x < static_cast<float>(_width) + kReach && centre_y > -kReach &&
          centre_y < static_cast<float>(_height) + kReach))
        return std::nullopt;
    const int x = static_cast<int>(centre_x) - side / 2;
    const int y = static_cast<int>(centre_y) - side / 2;
    return engine::PixelRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(side),
                             static_cast<float>(side)};
}

void DrawingData::ReadIntoCache() {
    _tempCache->image->pixels = _texture->image().pixels;
    _tempCache->image->width = _width;
    _tempCache->image->height = _height;
    cached_revision_ = _texture->image().revision;
}

void DrawingData::RefreshCache() {
    const engine::Image& picture = _texture->image();
    engine::Image& cache = *_tempCache->image;
    const auto changed = picture.ChangedSince(cached_revision_);
    if (!changed || cache.width != _width || cache.height != _height) {
        ReadIntoCache();
    } else if (!changed->empty()) {
        for (int y = changed->bottom; y < changed->top; ++y)
            std::copy(&picture.at(changed->left, y), &picture.at(0, y) + changed->right,
                      &cache.at(changed->left, y));
        cached_revision_ = picture.revision;
    }
    cache.Changed(changed ? *changed : cache.whole());
}

void DrawingData::RedrawFromCache() {
    _tempCache->Apply();
    GOE::Clear(*_texture);
    GOE::DrawTexture(*_texture, Whole(), *_tempCache->image);
    cached_revision_ = _texture->image().revision;
}

void DrawingData::Drawing(float u, float v) {
    DrawingSetting& setting = DrawingSetting::instance();
    const engine::Color remembered = setting.material.color;
    setting.material.color.a = _alpha;
    if (const auto square = StampSquare(u, v); square && setting.paintTexture)
        GOE::DrawTexture(*_texture, *square, *setting.paintTexture, &setting.material);
    isChange = true;
    RefreshCache();
    colors = _tempCache->image;
    setting.material.color = remembered;
}

void DrawingData::Abrasion(float u, float v) {
    DrawingSetting& setting = DrawingSetting::instance();
    if (const auto square = StampSquare(u, v); square && setting.paintTexture)
        GOE::DrawTexture(*_texture, *square, *setting.paintTexture, &setting.abrasionMaterial);
    isChange = true;
    colors = _tempCache->image;
}

void DrawingData::SetColor(float, float, engine::Color color) {
    ReadIntoCache();
    const Pixel ink = ToPixel(color);
    for (Pixel& pixel : _tempCache->image->pixels) pixel = {ink.r, ink.g, ink.b, pixel.a};
    RedrawFromCache();
}

void DrawingData::SetAlpha(float alpha) {
    if (!colors) return;
    _alpha = alpha;
    ReadIntoCache();
    // The pixels just read decide, not an older snapshot, which would bring back what was since wiped,
    // moved or undone.
    const std::uint8_t opacity = ToByte(alpha);
    for (Pixel& pixel : _tempCache->image->pixels)
        if (pixel.r > 0 || pixel.g > 0 || pixel.b > 0) pixel.a = opacity;
    RedrawFromCache();
}

void DrawingData::OnStartDrag(float u, float v) {
    _position = {u * static_cast<float>(_width), v * static_cast<float>(_height)};
}

void DrawingData::DragDrawing(float u, float v) {
    const engine::Vec2 previous = _position;
    OnStartDrag(u, v);
    const float dx = _position.x - previous.x, dy = _position.y - previous.y;
    // Whole texels only: the rest of a small movement is dropped, not carried on.
    if (!(std::abs(dx) >= 1 || std::abs(dy) >= 1)) return;
    const int shift_x = WrappedShift(dx, _width), shift_y = WrappedShift(dy, _height);
    const engine::Image& picture = _texture->image();
    engine::Image& moved = *_tempCache->image;
    moved = engine::Image(_width, _height);
    for (int y = 0; y < _height; ++y) {
        const Pixel* from = &picture.at(0, Wrap(y - shift_y, _height));
        Pixel* to = &moved.at(0, y);
        std::copy(from, from + (_width - shift_x), to + shift_x);
        std::copy(from + (_width - shift_x), from + _width, to);
    }
    RedrawFromCache();
}

void DrawingData::EnsureResizable(float size) const {
    const float width = static_cast<float>(_width) * size, height = static_cast<float>(_height) * size;
    if (!(width >= -kSideLimit && width < kSideLimit && height >= -kSideLimit && height < kSideLimit))
        throw std::out_of_range("the layer " + _name + " of " + std::to_string(_width) + " x " +
                                std::to_string(_height) + " texels cannot be scaled by " + Text(size));
}

void DrawingData::Resize(float size) {
    EnsureResizable(size);
    // A size is relative to the layer as its last change but a resize left it: an undo since the last
    // stamp is such a change, which the cache does not know of.
    const std::uint64_t revision = _texture->image().revision;
    if (isChange || (revision != cached_revision_ && revision != resized_revision_)) {
        material.name = "drawing texture";
        _tempCache = GOE::ReadTexture2D(*_texture);
        cached_revision_ = _texture->image().revision;
        isChange = false;
    }
    GOE::Clear(*_texture);
    material.mainTexture = _tempCache->image;
    const auto width = static_cast<std::int64_t>(static_cast<float>(_width) * size);
    const auto height = static_cast<std::int64_t>(static_cast<float>(_height) * size);
    // Centred on whole pixels.
    const std::int64_t left = (_width - width) / 2, bottom = (_height - height) / 2;
    GOE::DrawTexture(*_texture,
                     {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(width),
                      static_cast<float>(height)},
                     *_tempCache->image, &material);
    resized_revision_ = _texture->image().revision;
}

void DrawingData::Import(const engine::Image& picture, const std::string& md5) {
    Texture2D imported(picture.width, picture.height, " import" + md5);
    *imported.image = picture;
    _isImport = true;
    // The cache no longer shows the layer: a resize must read the picture again.
    isChange = true;
    GOE::DrawTexture(*_texture, Whole(), *imported.image);
}

void DrawingData::WriteColor(int, int) {
    ReadIntoCache();
    _tempCache->Apply();
}

engine::Color DrawingData::getColor(int x, int y) const {
    const Pixel pixel = _tempCache->image->at(x, y);
    return engine::Color::Bytes(pixel.r, pixel.g, pixel.b, pixel.a);
}

void DrawingData::setColor(int x, int y, engine::Color color) {
    _tempCache->image->at(x, y) = ToPixel(color);
}

void DrawingData::Write(BinaryWriter& writer) {
    writer.Write(std::string_view(_name));
    writer.Write(std::int32_t{_width});
    writer.Write(std::int32_t{_height});
    writer.Write(static_cast<std::uint8_t>(_isImport ? 0 : 1));
    const std::int64_t count = std::int64_t{_width} * _height;
    writer.Write(static_cast<std::int32_t>(count));
    _tempCache = GOE::ReadTexture2D(*_texture);
    cached_revision_ = _texture->image().revision;
    if (count < 1) return;
    const auto& floats = ByteFloats();
    unsigned char* out = writer.Extend(static_cast<std::size_t>(count) * kPixelBytes).data();
    for (const Pixel& pixel : _tempCache->image->pixels) {
        const float channels[kChannels] = {floats[pixel.r], floats[pixel.g], floats[pixel.b],
                                           floats[pixel.a]};
        std::memcpy(out, channels, kPixelBytes);
        out += kPixelBytes;
    }
}

std::shared_ptr<DrawingData> DrawingData::GenerateToBinary(BinaryReader& reader) {
    auto layer = std::make_shared<DrawingData>(std::string());
    layer->set_name(reader.ReadString());
    const std::int32_t width = reader.ReadInt32(), height = reader.ReadInt32();
    const bool imported = reader.ReadByte() == 0;
    const std::int32_t count = reader.ReadInt32();
    if (width <= 0 || height <= 0)
        throw std::runtime_error("the saved layer \"" + layer->name() + "\" is " + std::to_string(width) +
                                 " x " + std::to_string(height) + " texels");
    if (std::int64_t{count} != std::int64_t{width} * height)
        throw std::runtime_error("the saved layer \"" + layer->name() + "\" holds " + std::to_string(count) +
                                 " pixels, not " + std::to_string(width) + " x " + std::to_string(height));
    if (reader.remaining() / kPixelBytes < static_cast<std::size_t>(count))
        throw std::runtime_error(
            "the saved layer \"" + layer->name() + "\" is missing " +
            std::to_string(static_cast<std::size_t>(count) * kPixelBytes - reader.remaining()) +
            " bytes of its pixels");
    layer->_isImport = imported;
    const unsigned char* in = reader.ReadBytes(static_cast<std::size_t>(count) * kPixelBytes).data();
    layer->CreatePicture(width, height);
    for (Pixel& pixel : layer->_tempCache->image->pixels) {
        float channel[kChannels];
        std::memcpy(channel, in, kPixelBytes);
        in += kPixelBytes;
        pixel = {ToByte(channel[0]), ToByte(channel[1]), ToByte(channel[2]), ToByte(channel[3])};
    }
    layer->_tempCache->Apply();
    GOE::DrawTexture(*layer->_texture, layer->Whole(), *layer->_tempCache->image);
    layer->cached_revision_ = layer->_texture->image().revision;
    return layer;
}

}  // namespace Tavrin::Paint
