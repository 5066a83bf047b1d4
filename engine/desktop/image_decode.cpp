#include "engine/desktop/image_decode.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace engine::desktop {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct Size {
    long long width = 0;
    long long height = 0;
};

/// From the header chunk, which a PNG must begin with.
std::optional<Size> PngSize(std::string_view bytes) {
    constexpr std::size_t kHeaderEnd = 24;
    if (bytes.size() < kHeaderEnd || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return Size{BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
}

/// Markers that the decoder takes without a length: a stuffed zero, TEM and the restarts.
bool StandsAlone(unsigned char marker) {
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

/// From the first start-of-frame marker, walking the markers as the decoder does, so that a frame it reads is
/// never one hidden from this walk.
std::optional<Size> JpegSize(std::string_view bytes) {
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (StandsAlone(marker)) {
            at += 2;
            continue;
        }
        const std::uint32_t length = BigEndian(bytes, at + 2, 2);
        // A length counts its own two bytes; after a shorter one the decoder would resume where this walk
        // does not.
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return Size{BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<Image> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Image> DecodeImage(std::string_view bytes, std::string* error) {
    std::optional<Size> size;
    SDL_Surface* (*load)(SDL_RWops*) = nullptr;
    if (bytes.starts_with(kPngSignature)) {
        size = PngSize(bytes);
        load = IMG_LoadPNG_RW;
    } else if (bytes.starts_with("\xFF\xD8")) {
        size = JpegSize(bytes);
        load = IMG_LoadJPG_RW;
    } else {
        return Fail(error, "not a PNG or JPEG picture");
    }
    if (!size || size->width <= 0 || size->height <= 0)
        return Fail(error, "the picture's size cannot be read");
    if (size->width * size->height > kMostDecodedPixels) return Fail(error, "the picture is too large");

    // By the decoder of the format that was measured: the library's own guess from the content may take
    // bytes that its test of the format refuses for another format, whose size nobody measured.
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> source(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(
        source ? load(source.get()) : nullptr, SDL_FreeSurface);
    if (!decoded) return Fail(error, std::string("the picture cannot be decoded: ") + IMG_GetError());
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return Fail(error, std::string("the picture cannot be converted: ") + SDL_GetError());

    Image image(rgba->w, rgba->h);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Files run top down; images bottom up.
        const auto* row = reinterpret_cast<const Pixel*>(rows + static_cast<std::ptrdiff_t>(y) * rgba->pitch);
        std::copy_n(row, rgba->w, &image.at(0, rgba->h - 1 - y));
    }
    return image;
}

}  // namespace engine::desktop
