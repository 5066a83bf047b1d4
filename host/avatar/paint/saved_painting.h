#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/avatar/paint/binary_stream.h"
#include "host/avatar/paint/drawing_data.h"

namespace Tavrin::Paint {

/// A draft: the slot, the unpainted part's record as JSON, and the layers from the bottom up. Plain bytes,
/// without a mark, version or checksum.
struct SavedPainting {
    std::uint8_t element = 0;
    std::string part;
    std::vector<std::shared_ptr<DrawingData>> layers;

    /// Writes each layer's picture as it is now.
    std::vector<unsigned char> Write() const;
    /// Throws on bytes that are no draft, before allocating for a layer that they could not hold.
    static SavedPainting Read(std::span<const unsigned char> bytes);

    /// The slot and the part record that lead a draft.
    static void WriteHead(BinaryWriter& writer, std::uint8_t element, const std::string& part);
    /// The layer count, checked against the limit, then the layers.
    static std::vector<std::shared_ptr<DrawingData>> ReadLayers(BinaryReader& reader);
};

}  // namespace Tavrin::Paint
