#include "host/boot/resource_loader.h"

#include "engine/core/data.h"
#include "engine/core/templates.h"
#include "host/boot/client_resource.h"

namespace Tavrin::Resource {

std::shared_ptr<const engine::AudioClip> ResourceLoader::LoadAudioClip(const std::string& path) {
    const auto asset = Client::Resource::LoadAsset<AudioClipAsset>(path);
    if (!asset) return nullptr;
    auto clip = asset->clip();
    Client::Resource::Release(asset);
    return clip;
}

engine::Ref<engine::Object> ResourceLoader::LoadSceneObject(const std::string& path) {
    const auto asset = Client::Resource::LoadAsset<JsonAsset>(path);
    if (!asset) return nullptr;
    // The hand-out is a clone that releases itself when the last copy goes.
    return &engine::Templates::Instantiate(engine::Data::Parse(asset->json().dump(), path), asset->name());
}

}  // namespace Tavrin::Resource
