// A PNG or JPEG picture as the launcher and the avatar editor decode it, from a download, a package or a file
// the player picks: it may be refused, but a picture that decodes has no more pixels than the decoder's
// bound, which is checked before the decoder allocates anything.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/desktop/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image =
        engine::desktop::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (image && static_cast<long long>(image->width) * image->height > engine::desktop::kMostDecodedPixels)
        std::abort();
    return 0;
}
