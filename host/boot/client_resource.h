#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/boot/resource_manager.h"

/// Packages, bundles and assets.
namespace Tavrin::Client::Resource {

using Tavrin::Resource::Asset;
using Tavrin::Resource::AssetTask;
using Tavrin::Resource::ResourceManager;

inline std::shared_ptr<Tavrin::Resource::LoadingBundleRunnable> PreLoadBundle(const std::string& module) {
    return ResourceManager::instance().PreLoadBundle(module);
}
inline std::shared_ptr<Tavrin::Resource::SceneLoadRunnable> LoadScene(const std::string& name) {
    return ResourceManager::instance().LoadSceneAsync(name);
}
template <class T = Asset>
std::shared_ptr<T> LoadAsset(const std::string& path, engine::Ref<engine::Object> bind = nullptr) {
    return ResourceManager::instance().LoadAsset<T>(path, bind);
}
template <class T = Asset>
std::shared_ptr<AssetTask<T>> LoadAssetAsync(const std::string& path,
                                             engine::Ref<engine::Object> bind = nullptr) {
    return ResourceManager::instance().LoadAssetAsync<T>(path, bind);
}
template <class T = Asset>
std::shared_ptr<AssetTask<T>> LoadNetworkAssetAsync(const std::string& url, const std::string& name,
                                                    engine::Ref<engine::Object> bind, std::uint32_t version,
                                                    std::uint32_t crc) {
    return ResourceManager::instance().LoadNetworkAsync<T>(url, name, bind, version, crc);
}
inline std::shared_ptr<Tavrin::Resource::BundleTask> LoadNetworkBundleAsync(const std::string& url,
                                                                            std::uint32_t version,
                                                                            std::uint32_t crc) {
    return ResourceManager::instance().LoadNetworkBundleAsync(url, version, crc);
}
inline void Release(const std::shared_ptr<Asset>& asset) { ResourceManager::instance().Release(asset); }
inline std::shared_ptr<Tavrin::Resource::CheckUpdateRunnable> CheckUpdateAssetList(
    const std::string& module) {
    return ResourceManager::instance().CheckUpdateAssetList(module);
}
inline std::shared_ptr<Tavrin::Resource::UpdateResourceRunnable> UpdateModuleAssetList(
    const std::vector<PackageInfo::Ptr>& packages) {
    return ResourceManager::instance().UpdateModuleAssetList(packages);
}

}  // namespace Tavrin::Client::Resource
