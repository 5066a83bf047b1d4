/*
 * Hands out assets from bundles and counts the hand-outs, so that a bundle no longer in use can be
 * set aside. GetObject finds or makes an asset; Instantiate counts it and notes the instance id of
 * what the caller gets. RefrenceManager::Release finds the bundle by that id and, once its count
 * falls below one, moves it from `bundles` to Client::Cache, from where the TryOut lookups bring
 * it back.
 */
#include "host/boot/bundle_refrence.h"

#include "host/boot/resource_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/assets.h"
#include "host/core/client_cache.h"
#include "host/core/client_console.h"
#include "host/core/file_names.h"

namespace Tavrin::Resource {
namespace {

// Kept outside the manager because clones may outlive it, and their deleters must still be able to
// ask.
bool alive = false;

/// Built-in resources are addressed by bare name below this folder.
constexpr const char* kBuiltInFolder = "launcher/Resources/";

std::shared_ptr<Asset> LoadBuiltIn(const std::string& path, const AssetKind& kind) {
    // Directories are dropped: built-in assets are named by their file name alone.
    const std::string file = FileNameOf(path);
    const auto bytes = engine::Assets::Read(kBuiltInFolder + file, "");
    return bytes ? kind.make(file, *bytes) : nullptr;
}

}  // namespace

void BundleRefrence::Dispose() {
    objects.clear();
    refCount = 0;
    if (assetBundle) assetBundle->Unload(true);
    Client::Console::WriteLine("Unload AssetBundle:" + name_);
}

bool BundleRefrence::HasHaveAsset(const std::string& path) const {
    if (!assetBundle) return false;
    const std::string stem = FileStemOf(path);
    Client::Console::WriteLine(stem);
    return assetBundle->Contains(stem);
}

bool BundleRefrence::HasHaveAsset(const Asset& object) const {
    return std::ranges::find(instance_id_List, object.instance_id()) != instance_id_List.end();
}

// Removes one id per call. A shared asset handed out twice is listed twice, so its bundle can
// still be found for the second release.
void BundleRefrence::Release(const Asset& object) {
    --refCount;
    if (const auto id = std::ranges::find(instance_id_List, object.instance_id());
        id != instance_id_List.end())
        instance_id_List.erase(id);
}

std::shared_ptr<Asset> BundleRefrence::GetObject(const std::string& path, const AssetKind& kind) {
    const std::string stem = FileStemOf(path);
    // An asset is made once and reused. The kind is compared too, since entries of different kinds
    // may share a stem.
    for (const auto& object : objects)
        if (object->name() == stem && kind.Accepts(*object)) return Instantiate(object);
    // The path's prefix alone decides the source; built-in assets need no assetBundle.
    const bool built_in = path.starts_with("Resources");
    std::shared_ptr<Asset> asset;
    if (built_in) {
        asset = LoadBuiltIn(path, kind);
    } else if (assetBundle && assetBundle->Contains(path)) {
        asset = assetBundle->LoadAsset(path, kind.make);
    } else {
        Client::Console::WriteErrorFormat(
            "[LOAD ASSET FAIL] {0} {1}",
            Objects{!assetBundle ? "True" : "False",
                    assetBundle && assetBundle->Contains(path) ? "True" : "False"});
        return nullptr;
    }
    // A packaged entry that its kind cannot read has been logged, and gives none; a built-in asset that is
    // not there fails the hand-out.
    if (!asset && !built_in) return nullptr;
    if (asset) objects.push_back(asset);
    // A missing built-in asset arrives here as null and makes Instantiate throw.
    return Instantiate(asset);
}

std::shared_ptr<Asset> BundleRefrence::Instantiate(const std::shared_ptr<Asset>& asset) {
    if (!asset) throw std::invalid_argument("Value cannot be null. (Parameter 'target')");
    // Follows the null check, so a failed hand-out leaves the count as it was.
    ++refCount;
    std::shared_ptr<Asset> handed = asset;
    if (asset->IsTemplate()) {
        const std::shared_ptr<Asset> clone = asset->Clone();
        // The clone releases itself when its last holder lets go of it.
        handed = std::shared_ptr<Asset>(clone.get(), [clone](Asset* object) {
            if (RefrenceManager::Alive()) ResourceManager::Release(*object);
        });
    }
    // The clone's id, not the template's, because the clone is what comes back to be released.
    instance_id_List.push_back(handed->instance_id());
    return handed;
}

RefrenceManager::RefrenceManager() { alive = true; }
RefrenceManager::~RefrenceManager() { alive = false; }
bool RefrenceManager::Alive() { return alive; }

std::shared_ptr<BundleRefrence> RefrenceManager::TryOutBundle(const std::string& name) {
    for (const auto& reference : bundles)
        if (reference->name_ == name) return reference;
    std::shared_ptr<BundleRefrence> cached;
    // Dequeuing takes the bundle out of the cache, and it then joins `bundles`, where Release
    // searches.
    if (Client::Cache::TryDequeue(name, cached) && cached) {
        bundles.push_back(cached);
        return cached;
    }
    return nullptr;
}

std::shared_ptr<BundleRefrence> RefrenceManager::TryOutBundleWithAssetName(const std::string& path) {
    for (const auto& reference : bundles)
        if (reference->HasHaveAsset(path)) return reference;
    std::shared_ptr<BundleRefrence> cached;
    if (Client::Cache::TryDequeue<BundleRefrence>(
            [&](const BundleRefrence& reference) { return reference.HasHaveAsset(path); }, cached) &&
        cached) {
        bundles.push_back(cached);
        return cached;
    }
    return nullptr;
}

void RefrenceManager::Release(const Asset& object) {
    const auto found =
        std::ranges::find_if(bundles, [&](const auto& reference) { return reference->HasHaveAsset(object); });
    if (found == bundles.end()) {
        Client::Console::WriteLine("释放资源，但是没有找到资源所引用的资源包:" + object.name());
        return;
    }
    // A copy, not a reference into the vector: the erase below destroys that element, and the
    // bundle is still needed for the cache.
    const std::shared_ptr<BundleRefrence> reference = *found;
    reference->Release(object);
    // With two hand-outs, the first release leaves 1 and the bundle stays; the second leaves 0 and
    // parks it with its made objects intact.
    if (reference->refCount < 1) {
        bundles.erase(found);
        Client::Cache::Enqueue(reference);
    }
}

}  // namespace Tavrin::Resource
