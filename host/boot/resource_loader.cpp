#include "host/boot/resource_loader.h"

#include <map>

#include "engine/core/data.h"
#include "engine/core/templates.h"
#include "host/boot/client_resource.h"
#include "host/core/runnable_extension.h"
#include "host/core/runnable_manager.h"

namespace Tavrin::Resource {
namespace {

/// Sprite widgets and the renderer's picture cache hold on to a sprite for good, so each path's is kept.
const engine::ui::SpriteArt* Kept(const std::string& path, const std::shared_ptr<SpriteAsset>& asset) {
    static auto* const kept = new std::map<std::string, std::shared_ptr<const engine::ui::SpriteArt>>;
    if (!asset) return nullptr;
    return kept->try_emplace(path, asset->art()).first->second.get();
}

template <class Asset, class Picture, class Take>
engine::Routine TakePicture(std::shared_ptr<Execute::Runnable<Picture>> task, std::string path, Take take) {
    const auto load = Client::Resource::LoadAssetAsync<Asset>(path);
    engine::Routine wait = load->Waitting();
    co_await wait;
    // The result leaves with the load: take it now.
    if (load->exception()) task->SetResult(load->exception());
    if (const std::shared_ptr<Asset> asset = load->result()) {
        task->SetResult(take(path, asset));
        Client::Resource::Release(asset);
    }
}

/// A task of the core's own that completes with what `take` makes of the asset that the path loads to.
template <class Asset, class Picture, class Take>
std::shared_ptr<Execute::Runnable<Picture>> LoadPicture(const std::string& path, Take take) {
    std::shared_ptr<Execute::Runnable<Picture>> task;
    Execute::RunnableManager::instance().TryGetOrCreate(Execute::NewGuidText(), task);
    Execute::RunnableExtension::Execute(task, [path, take](std::shared_ptr<Execute::Runnable<Picture>> self) {
        return TakePicture<Asset>(self, path, take);
    });
    return task;
}

std::shared_ptr<const engine::Image> TakeImage(const std::string&,
                                               const std::shared_ptr<TextureAsset>& asset) {
    return asset->image();
}

}  // namespace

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

std::shared_ptr<const engine::Image> ResourceLoader::LoadTexture(const std::string& path) {
    const auto asset = Client::Resource::LoadAsset<TextureAsset>(path);
    if (!asset) return nullptr;
    auto image = asset->image();
    Client::Resource::Release(asset);
    return image;
}

const engine::ui::SpriteArt* ResourceLoader::LoadSprite(const std::string& path) {
    const auto asset = Client::Resource::LoadAsset<SpriteAsset>(path);
    const auto* art = Kept(path, asset);
    if (asset) Client::Resource::Release(asset);
    return art;
}

std::shared_ptr<TextureTask> ResourceLoader::LoadTextureAsync(const std::string& path) {
    return LoadPicture<TextureAsset, std::shared_ptr<const engine::Image>>(path, &TakeImage);
}

std::shared_ptr<SpriteTask> ResourceLoader::LoadSpriteAsync(const std::string& path) {
    return LoadPicture<SpriteAsset, const engine::ui::SpriteArt*>(path, &Kept);
}

}  // namespace Tavrin::Resource
