// An avatar part's draft as the editor reads it back from where it was saved: it may be refused, but one that
// reads holds no more pixels than its bytes carry, and written again it reads back as the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <span>

#include "host/avatar/paint/drawing_setting.h"
#include "host/avatar/paint/saved_painting.h"

namespace {

using Tavrin::Paint::SavedPainting;

/// What a layer's pixel takes in a draft: four channels as floats.
constexpr std::size_t kPixelBytes = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] static const bool kBrush =
        (Tavrin::Paint::DrawingSetting::instance().Initialized(), true);
    std::optional<SavedPainting> painting;
    try {
        painting = SavedPainting::Read(std::span(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    std::size_t pixels = 0;
    for (const auto& layer : painting->layers) pixels += layer->texture().image().pixels.size();
    if (pixels > size / kPixelBytes) std::abort();
    const auto written = painting->Write();
    if (SavedPainting::Read(written).Write() != written) std::abort();
    return 0;
}
