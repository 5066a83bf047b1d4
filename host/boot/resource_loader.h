#pragma once

#include "host/core/asset_loader.h"

namespace Tavrin::Resource {

/// Serves the core's loads from the launcher's packages and built-in resources, each asset released as soon
/// as what the core keeps of it is taken.
class ResourceLoader : public AssetLoader {
public:
    std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& path) override;
    engine::Ref<engine::Object> LoadSceneObject(const std::string& path) override;
    std::shared_ptr<const engine::Image> LoadTexture(const std::string& path) override;
    const engine::ui::SpriteArt* LoadSprite(const std::string& path) override;
    std::shared_ptr<TextureTask> LoadTextureAsync(const std::string& path) override;
    std::shared_ptr<SpriteTask> LoadSpriteAsync(const std::string& path) override;
};

}  // namespace Tavrin::Resource
