/*
 * Turns a draft into bytes and back in one fixed order: slot byte, part text, layer count byte,
 * then the layers from the bottom up. Reading consumes the stream in the order writing filled it,
 * and no field is tagged, so a field added or moved on one side must change on the other too.
 */
#include "host/avatar/paint/saved_painting.h"

#include <stdexcept>

#include "host/avatar/paint/drawing_setting.h"

namespace Tavrin::Paint {

void SavedPainting::WriteHead(BinaryWriter& writer, std::uint8_t element, const std::string& part) {
    writer.Write(element);
    writer.Write(std::string_view(part));
}

std::vector<unsigned char> SavedPainting::Write() const {
    BinaryWriter writer;
    WriteHead(writer, element, part);
    writer.Write(static_cast<std::uint8_t>(layers.size()));
    for (const auto& layer : layers) layer->Write(writer);
    return writer.Take();
}

std::vector<std::shared_ptr<DrawingData>> SavedPainting::ReadLayers(BinaryReader& reader) {
    const int count = reader.ReadByte();
    // A byte can say up to 255, so the limit is checked before any layer is generated.
    if (count > DrawingSetting::kLayerLimit)
        throw std::runtime_error("the saved painting has " + std::to_string(count) + " layers, more than " +
                                 std::to_string(DrawingSetting::kLayerLimit));
    std::vector<std::shared_ptr<DrawingData>> layers;
    for (int i = 0; i < count; ++i) layers.push_back(DrawingData::GenerateToBinary(reader));
    return layers;
}

SavedPainting SavedPainting::Read(std::span<const unsigned char> bytes) {
    BinaryReader reader(bytes);
    SavedPainting painting;
    painting.element = reader.ReadByte();
    painting.part = reader.ReadString();
    painting.layers = ReadLayers(reader);
    return painting;
}

}  // namespace Tavrin::Paint
