/*
 * Encodes an image in memory by wrapping its flipped pixels in an SDL surface and letting
 * SDL_image write to a stream that appends to a string. PNG and JPEG differ only in the save
 * function they hand over.
 */
#include "engine/desktop/image_codec.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace engine::desktop {
namespace {

constexpr int kJpegQuality = 90;

size_t AppendToString(SDL_RWops* stream, const void* items, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)
        ->append(static_cast<const char*>(items), size * count);
    // Counts items, not bytes, as SDL's write callback must; fewer than asked would mean failure.
    return count;
}

std::string Encode(const Image& image, int (*save)(SDL_Surface*, SDL_RWops*)) {
    std::vector<Pixel> top_down;
    // Turns the rows over, since row 0 is the bottom one: a height of 3 copies rows 2, 1, 0.
    for (int y = image.height; y-- > 0;)
        std::copy_n(&image.at(0, y), image.width, std::back_inserter(top_down));
    // The surface borrows these pixels without copying them, so top_down has to outlive it and
    // stay unchanged.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(top_down.data(), image.width, image.height, 32,
                                           image.width * static_cast<int>(sizeof(Pixel)),
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);

    std::string bytes;
    SDL_RWops stream{};
    stream.hidden.unknown.data1 = &bytes;
    stream.write = AppendToString;
    stream.seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    if (!surface || save(surface.get(), &stream) != 0) {
        throw std::runtime_error(std::string("The picture cannot be encoded: ") + SDL_GetError());
    }
    return bytes;
}

}  // namespace

std::string EncodePng(const Image& image) {
    // The 0 keeps SDL_image from closing the stream, which lives on Encode's stack.
    return Encode(image,
                  [](SDL_Surface* surface, SDL_RWops* out) { return IMG_SavePNG_RW(surface, out, 0); });
}

std::string EncodeJpeg(const Image& image) {
    return Encode(image, [](SDL_Surface* surface, SDL_RWops* out) {
        return IMG_SaveJPG_RW(surface, out, 0, kJpegQuality);
    });
}

void SavePng(const Image& image, const std::string& path) {
    // Encoding comes before the file is opened, so a picture that fails to encode leaves an
    // existing file untouched.
    const std::string bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary);
    if (!(file << bytes << std::flush)) throw std::runtime_error(path + " cannot be written.");
}

}  // namespace engine::desktop
