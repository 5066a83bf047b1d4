#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "host/boot/asset.h"
#include "host/boot/asset_bundle.h"
#include "host/core/datable.h"
#include "host/core/singleton.h"

namespace Tavrin::Resource {

/// How to make one kind of asset from an entry's bytes.
struct AssetKind {
    std::type_index type;
    std::function<std::shared_ptr<Asset>(const std::string& path, std::string bytes)> make;

    /// The base kind takes whatever the entry's extension makes.
    bool Accepts(const Asset& asset) const { return type == typeid(Asset) || type == typeid(asset); }

    template <class T>
    static AssetKind Of() {
        return {typeid(T), [](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
                    return T::FromBytes(path, std::move(bytes));
                }};
    }
};

/// A tracked bundle and the assets handed out from it. When the last is released it waits in the timed
/// cache, which unloads the bundle after the idle time unless a request takes it back first.
class BundleRefrence : public IDatable {
public:
    /// The pseudo-bundle of the built-in resources.
    static constexpr const char* kEditor = "EDITOR";

    explicit BundleRefrence(std::string name) : name_(std::move(name)) {}
    explicit BundleRefrence(std::shared_ptr<AssetBundle> bundle)
        : name_(bundle->name()), assetBundle(std::move(bundle)) {}

    std::string name() const override { return name_; }
    void Dispose() override;

    /// Asks the bundle for the path's bare name; false without a bundle.
    bool HasHaveAsset(const std::string& path) const;
    /// Whether the object was handed out from here.
    bool HasHaveAsset(const Asset& object) const;
    void Release(const Asset& object);
    bool TryUnload() const { return refCount < 1; }

    /// Takes the asset now: one already loaded of the kind, else from the bundle or the built-in resources.
    /// None when there is none, which is logged.
    std::shared_ptr<Asset> GetObject(const std::string& path, const AssetKind& kind);
    /// Counts the asset out: templates as a clone that releases itself when its last holder lets go.
    /// Throws std::invalid_argument for no asset.
    std::shared_ptr<Asset> Instantiate(const std::shared_ptr<Asset>& asset);

    std::string name_;
    int refCount = 0;
    std::shared_ptr<AssetBundle> assetBundle;
    std::vector<std::shared_ptr<Asset>> objects;
    std::vector<int> instance_id_List;
};

/// The tracked bundles, in order of tracking; released ones wait in the timed cache instead.
class RefrenceManager : public Singleton<RefrenceManager> {
public:
    RefrenceManager();
    ~RefrenceManager();

    void Enqueue(std::shared_ptr<BundleRefrence> reference) { bundles.push_back(std::move(reference)); }
    /// Tracked first, else taken back from the cache.
    std::shared_ptr<BundleRefrence> TryOutBundle(const std::string& name);
    std::shared_ptr<BundleRefrence> TryOutBundleWithAssetName(const std::string& path);
    bool EnsureAssetBundleLoaded(const std::string& name) { return TryOutBundle(name) != nullptr; }
    void Release(const Asset& object);

    /// Whether the manager is there to be told of releases.
    static bool Alive();

    std::vector<std::shared_ptr<BundleRefrence>> bundles;
};

}  // namespace Tavrin::Resource
