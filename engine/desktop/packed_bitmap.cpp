#include "engine/desktop/packed_bitmap.h"

#include <zlib.h>

#include <new>
#include <stdexcept>

namespace engine::desktop {
namespace {

/// Packing happens as a scene loads, where time counts too: the fastest level already takes most of the room.
constexpr int kLevel = Z_BEST_SPEED;

}  // namespace

PackedBitmap::PackedBitmap(const Bitmap& bitmap) : width_(bitmap.width), height_(bitmap.height) {
    const uLong size = bitmap.pixels.size() * sizeof(uint32_t);
    uLongf packed = compressBound(size);
    bytes_.resize(packed);
    if (compress2(bytes_.data(), &packed, reinterpret_cast<const Bytef*>(bitmap.pixels.data()), size,
                  kLevel) != Z_OK)
        throw std::bad_alloc();
    bytes_.resize(packed);
    bytes_.shrink_to_fit();
}

Bitmap PackedBitmap::Unpacked() const {
    Bitmap bitmap = Bitmap::Blank(width_, height_);
    const uLong size = bitmap.pixels.size() * sizeof(uint32_t);
    uLongf unpacked = size;
    if (uncompress(reinterpret_cast<Bytef*>(bitmap.pixels.data()), &unpacked, bytes_.data(), bytes_.size()) !=
            Z_OK ||
        unpacked != size)
        throw std::logic_error("a packed bitmap does not unpack to its own size");
    return bitmap;
}

}  // namespace engine::desktop
