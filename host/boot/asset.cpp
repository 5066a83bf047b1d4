/*
 * Makes assets of each kind from packaged bytes and gives every object an instance id.
 * Asset::FromBytes chooses between JSON, sound and text by extension, while textures and sprites
 * are made only through their own FromBytes. Unreadable bytes give null for JSON, textures and
 * sprites, but a sound lets the exception through, so callers must be ready for both.
 */
#include "host/boot/asset.h"

#include <atomic>

#include "engine/desktop/image_decode.h"
#include "host/core/client_console.h"
#include "host/core/file_names.h"

namespace Tavrin::Resource {
namespace {

int NewInstanceId() {
    // One counter for all kinds, atomic so that assets made on different threads still differ; the
    // first id is 1.
    static std::atomic<int> last{0};
    return ++last;
}

}  // namespace

Asset::Asset(std::string name) : name_(std::move(name)), instance_id_(NewInstanceId()) {}
// The name is copied but the id is not, which lets a clone be counted apart from its template.
Asset::Asset(const Asset& other) : name_(other.name_), instance_id_(NewInstanceId()) {}

std::shared_ptr<Asset> Asset::Clone() const { return std::make_shared<Asset>(*this); }

std::shared_ptr<Asset> Asset::FromBytes(const std::string& path, std::string bytes) {
    // The comparison is case-sensitive, so "a.JSON" becomes a text asset.
    if (path.ends_with(".json")) return JsonAsset::FromBytes(path, std::move(bytes));
    if (path.ends_with(".wav")) return AudioClipAsset::FromBytes(path, std::move(bytes));
    return TextAsset::FromBytes(path, std::move(bytes));
}

std::shared_ptr<TextAsset> TextAsset::FromBytes(const std::string& path, std::string bytes) {
    return std::make_shared<TextAsset>(FileStemOf(path), std::move(bytes));
}

// Every kind of asset is made by the one signature; the kinds that keep the bytes take them over.
std::shared_ptr<JsonAsset> JsonAsset::FromBytes(
    const std::string& path,
    std::string bytes) {  // NOLINT(performance-unnecessary-value-param)
    // With exceptions off, bad input comes back as a discarded value, tested next.
    auto json = nlohmann::json::parse(bytes, nullptr, false, /*ignore_comments=*/true);
    if (json.is_discarded()) return nullptr;
    return std::make_shared<JsonAsset>(FileStemOf(path), std::move(json));
}

std::shared_ptr<AudioClipAsset> AudioClipAsset::FromBytes(const std::string& path, std::string bytes) {
    // Clips are named by their path without extension, as the engine names its own.
    std::string bare = path;
    // A dot counts only after the last slash: "Assets/v1.2/click" stays whole, while
    // "Assets/v1.2/click.wav" loses ".wav".
    const auto slash = bare.find_last_of('/');
    if (const auto dot = bare.rfind('.');
        dot != std::string::npos && (slash == std::string::npos || dot > slash))
        bare.resize(dot);
    return std::make_shared<AudioClipAsset>(FileStemOf(path),
                                            engine::AudioClip::FromWav(bare, std::move(bytes)));
}

std::shared_ptr<TextureAsset> TextureAsset::FromBytes(
    const std::string& path,
    std::string bytes) {  // NOLINT(performance-unnecessary-value-param)
    std::string error;
    auto image = engine::desktop::DecodeImage(bytes, &error);
    if (!image) {
        Client::Console::WriteError(path + ": " + error);
        return nullptr;
    }
    return std::make_shared<TextureAsset>(FileStemOf(path),
                                          std::make_shared<const engine::Image>(std::move(*image)));
}

std::shared_ptr<SpriteAsset> SpriteAsset::FromBytes(const std::string& path, std::string bytes) {
    // A parse failure ends here as a logged line and null, so one bad picture does not stop its
    // caller.
    try {
        return std::make_shared<SpriteAsset>(
            FileStemOf(path),
            std::make_shared<const engine::ui::SpriteArt>(engine::ui::Atlas::Parse(
                path.ends_with(".svg") ? path.substr(0, path.size() - 4) : path, std::move(bytes))));
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
        return nullptr;
    }
}

}  // namespace Tavrin::Resource
