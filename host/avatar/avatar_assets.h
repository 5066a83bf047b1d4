#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/data.h"
#include "engine/core/object.h"
#include "engine/desktop/image_decode.h"
#include "engine/scene/texture.h"
#include "host/boot/asset.h"
#include "host/core/runnable.h"

/// How the editor fetches what it shows: models from their bundles, pictures and saved paintings from the
/// network. Each load is a task of its own that completes with the thing or with a failure.
namespace Tavrin::Avatar::AvatarAssets {

/// A model as its bundle holds it: the description of an object tree (docs/templates.md), which each user
/// makes into an instance of its own.
class ModelAsset : public Resource::Asset {
public:
    ModelAsset(std::string name, engine::Data description)
        : Asset(std::move(name)), description_(std::move(description)) {}

    /// None, with the reason logged, for bytes that are no JSON.
    static std::shared_ptr<ModelAsset> FromBytes(const std::string& path, std::string bytes);

    const engine::Data& description() const { return description_; }
    bool IsTemplate() const override { return true; }
    std::shared_ptr<Asset> Clone() const override { return std::make_shared<ModelAsset>(*this); }

private:
    engine::Data description_;
};

using ModelTask = Execute::Runnable<engine::Ref<engine::Object>>;
using TextureTask = Execute::Runnable<std::shared_ptr<engine::Texture>>;
using BytesTask = Execute::Runnable<std::shared_ptr<const std::string>>;

/// A new instance of the model that the bundle at the address holds under the address's file name, loaded
/// through the resource manager: the bundle is counted while the instance lives. Version and checksum are
/// those of the package (a zero checksum checks nothing).
std::shared_ptr<ModelTask> LoadModel(const std::string& address, std::uint32_t version, std::uint32_t crc);
/// The most bytes a picture that the editor can decode may take: its most pixels at 16 bits a channel,
/// stored without compression, and a mebibyte for the file's own records. A picture's download that would
/// bring more fails.
inline constexpr std::uint64_t kLargestPicture =
    static_cast<std::uint64_t>(engine::desktop::kMostDecodedPixels) * 8 + (std::uint64_t{1} << 20);

/// A new texture decoded from the PNG or JPEG picture at the address, named after its file.
std::shared_ptr<TextureTask> LoadTexture(const std::string& address);
/// The bytes of a saved painting. Held only to the HTTP client's bound: five layers of the largest
/// picture, at 16 bytes a pixel, would pass it.
std::shared_ptr<BytesTask> LoadBytes(const std::string& address);

/// A new texture from picture bytes; throws, saying why, for bytes that are no picture it can read.
std::shared_ptr<engine::Texture> DecodeTexture(const std::string& bytes, std::string name = {});

/// The file name of an address without folders, query or extension.
std::string FileStem(const std::string& address);

}  // namespace Tavrin::Avatar::AvatarAssets
