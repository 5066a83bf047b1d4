/*
 * Parses a saved painting into layers of float pixels and blends those over a picture. Read pulls
 * fields off a cursor in the order they were saved and throws std::invalid_argument at the first
 * one that does not fit. Composite relies on what Read has checked: positive sizes, and exactly
 * four floats for each texel.
 */
#include "host/avatar/painting_layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Tavrin::Avatar::PaintingLayers {
namespace {

constexpr int kBytesPerTexel = 16;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::string_view Take(std::size_t count) {
        // Since at_ never passes the end, this subtraction cannot wrap, whereas at_ + count could
        // overflow for a huge count.
        if (count > bytes_.size() - at_) throw std::invalid_argument("the painting ends too early");
        const auto taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1)[0]); }
    std::int32_t Int() {
        const auto four = Take(4);
        std::uint32_t value = 0;
        // Lowest byte first, so the loop starts from the last one: bytes 01 02 00 00 give 0x0201,
        // which is 513.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(four[static_cast<std::size_t>(i)]);
        return static_cast<std::int32_t>(value);
    }
    std::string Text() {
        std::uint64_t length = 0;
        // Seven bits per byte, lowest group first, with the high bit set while more follow: AC 02
        // gives 44 + (2 << 7) = 300. A fifth byte, at shift 28, is the last allowed.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw std::invalid_argument("a text length in the painting is malformed");
            const std::uint8_t byte = Byte();
            length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        return std::string(Take(static_cast<std::size_t>(length)));
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

float ReadFloat(std::string_view four) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | static_cast<unsigned char>(four[static_cast<std::size_t>(i)]);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

Painting Read(std::string_view bytes) {
    Reader reader(bytes);
    Painting painting;
    painting.element = reader.Byte();
    painting.part = reader.Text();
    const int count = reader.Byte();
    if (count > kMostLayers) throw std::invalid_argument("the painting has more than five layers");
    for (int i = 0; i < count; ++i) {
        Layer layer;
        layer.name = reader.Text();
        layer.width = reader.Int();
        layer.height = reader.Int();
        // Zero is the value that marks an imported layer; any other byte means it is not.
        layer.imported = reader.Byte() == 0;
        const std::int32_t texels = reader.Int();
        if (layer.width <= 0 || layer.height <= 0) throw std::invalid_argument("a layer has no size");
        // Multiplied in 64 bits, as two large ints could overflow and match the count by accident.
        if (static_cast<std::int64_t>(layer.width) * layer.height != texels)
            throw std::invalid_argument("a layer's pixel count is not its width times its height");
        // Comes before the resize, so a count the bytes cannot back never costs an allocation.
        if (static_cast<std::uint64_t>(texels) * kBytesPerTexel > reader.left())
            throw std::invalid_argument("the painting ends too early");
        const std::string_view pixels = reader.Take(static_cast<std::size_t>(texels) * kBytesPerTexel);
        layer.rgba.resize(static_cast<std::size_t>(texels) * 4);
        for (std::size_t f = 0; f < layer.rgba.size(); ++f)
            layer.rgba[f] = ReadFloat(pixels.substr(f * 4, 4));
        painting.layers.push_back(std::move(layer));
    }
    return painting;
}

engine::Image Composite(const engine::Image& under, const std::vector<Layer>& layers) {
    engine::Image result = under;
    for (const Layer& layer : layers) {
        for (int y = 0; y < result.height; ++y) {
            // Picks the nearest lower texel without smoothing: a layer 2 high over a picture 4
            // high gives rows 0, 0, 1, 1.
            const int ly = y * layer.height / result.height;
            for (int x = 0; x < result.width; ++x) {
                const int lx = x * layer.width / result.width;
                const float* texel = &layer.rgba[(static_cast<std::size_t>(ly) * layer.width + lx) * 4];
                const float alpha = std::clamp(texel[3], 0.0f, 1.0f);
                // Besides saving work, this keeps `out` above zero for the division below.
                if (alpha == 0) continue;
                engine::Pixel& pixel = result.at(x, y);
                const float below = pixel.a / 255.0f;
                const float out = alpha + below * (1 - alpha);
                const auto blend = [&](float top, std::uint8_t bottom) {
                    // White at alpha 0.5 over opaque black has out = 1, so the channel is 0.5,
                    // stored as 128.
                    return ToByte((top * alpha + bottom / 255.0f * below * (1 - alpha)) / out);
                };
                pixel = {blend(texel[0], pixel.r), blend(texel[1], pixel.g), blend(texel[2], pixel.b),
                         ToByte(out)};
            }
        }
    }
    return result;
}

}  // namespace Tavrin::Avatar::PaintingLayers
