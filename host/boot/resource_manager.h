#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "host/boot/asset.h"
#include "host/boot/bundle_refrence.h"
#include "host/boot/check_update_runnable.h"
#include "host/boot/loading_manager.h"
#include "host/boot/scene_load_runnable.h"
#include "host/boot/update_resource_runnable.h"
#include "host/core/client_console.h"
#include "host/core/client_running.h"
#include "host/core/singleton.h"

namespace Tavrin::Resource {

template <class T>
using AssetTask = Execute::Runnable<std::shared_ptr<T>>;
using BundleTask = Execute::Runnable<std::shared_ptr<BundleRefrence>>;

/// Where an untyped load puts what it finds: the steps of a typed task, its result and its failure.
struct AssetSink {
    std::function<void(Execute::RoutineFactory)> execute;
    std::function<void(std::shared_ptr<Asset>)> result;
    std::function<void(std::exception_ptr)> fail;
};

/// The launcher's one way to assets by path: the package that lists the path is loaded as a bundle, the
/// asset taken from it and counted out. Paths beginning "Resources" come from the built-in resources.
/// The bound object is passed along and never consulted.
class ResourceManager : public Singleton<ResourceManager> {
public:
    static constexpr const char* kLoadFailure = "加载资源失败，详情请看控制台输出！";
    static constexpr const char* kPathFailure = "加载资源失败，请检查资源路径是否正确：";

    /// Packaged configurations, and the core's sounds and scene objects, are read through this manager while
    /// it lives.
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    /// From the built-in resources or a package already stored; none when it cannot be had.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path, engine::Ref<engine::Object> /*bind*/ = nullptr) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, AssetKind::Of<T>()));
    }
    /// Shared by path with any load of the path still registered. Fails at once for a bad path; completes
    /// without a result when no package or tracked bundle holds the path.
    template <class T>
    std::shared_ptr<AssetTask<T>> LoadAssetAsync(const std::string& path,
                                                 engine::Ref<engine::Object> /*bind*/ = nullptr) {
        if (!EnsureAssetPathStatus(path))
            return Client::Running::FromException<std::shared_ptr<T>>(
                std::make_exception_ptr(std::runtime_error(kLoadFailure)));
        Client::Console::WriteLine("[LOAD ASSETS]" + path);
        std::shared_ptr<AssetTask<T>> task;
        if (Client::Running::TryGetOrCreate(path, task)) return task;
        QueueLoadAsset(path, AssetKind::Of<T>(), SinkOf(task));
        return task;
    }
    /// An asset of a bundle at a whole "http" address, named `name` or else like the address's file; any
    /// other address is an asset path.
    template <class T>
    std::shared_ptr<AssetTask<T>> LoadNetworkAsync(const std::string& url, const std::string& name,
                                                   engine::Ref<engine::Object> bind, std::uint32_t version,
                                                   std::uint32_t crc) {
        if (!url.starts_with("http")) return LoadAssetAsync<T>(url, bind);
        std::shared_ptr<AssetTask<T>> task;
        if (Client::Running::TryGetOrCreate(url, task)) return task;
        QueueLoadNetwork(url, name, version, crc, AssetKind::Of<T>(), SinkOf(task));
        return task;
    }
    std::shared_ptr<Asset> LoadAsset(const std::string& path, const AssetKind& kind);
    void Release(const std::shared_ptr<Asset>& asset);
    /// What a handed-out clone does as its last holder lets go of it.
    static void Release(const Asset& asset);

    /// False, with the reason logged, for an empty path or one without extension.
    static bool EnsureAssetPathStatus(const std::string& path);
    static bool EnsureInternalOrEditorLoadAsset(const std::string& path) {
        return path.starts_with("Resources");
    }

    /// Reads the module's stored list into the catalogue and loads all its packages.
    std::shared_ptr<LoadingBundleRunnable> PreLoadBundle(const std::string& module);
    /// Makes sure the bundle at the address is loaded and tracked; the task carries no result.
    std::shared_ptr<BundleTask> LoadNetworkBundleAsync(const std::string& url, std::uint32_t version,
                                                       std::uint32_t crc);
    std::shared_ptr<SceneLoadRunnable> LoadSceneAsync(const std::string& name) {
        return SceneLoadRunnable::Create(name);
    }
    std::shared_ptr<CheckUpdateRunnable> CheckUpdateAssetList(const std::string& module) {
        return CheckUpdateRunnable::Create(module);
    }
    std::shared_ptr<UpdateResourceRunnable> UpdateModuleAssetList(
        const std::vector<PackageInfo::Ptr>& packages) {
        return UpdateResourceRunnable::Create(packages);
    }

private:
    template <class T>
    static AssetSink SinkOf(const std::shared_ptr<AssetTask<T>>& task) {
        const std::weak_ptr<AssetTask<T>> weak = task;
        return {[weak](Execute::RoutineFactory step) {
                    if (const auto self = weak.lock()) self->Execute(std::move(step));
                },
                [weak](std::shared_ptr<Asset> asset) {
                    if (const auto self = weak.lock()) self->SetResult(std::dynamic_pointer_cast<T>(asset));
                },
                [weak](std::exception_ptr failure) {
                    if (const auto self = weak.lock()) self->SetResult(std::move(failure));
                }};
    }
    void QueueLoadAsset(const std::string& path, const AssetKind& kind, AssetSink sink);
    void QueueLoadNetwork(const std::string& url, std::string name, std::uint32_t version, std::uint32_t crc,
                          const AssetKind& kind, AssetSink sink);
    /// The reference of the built-in resources, tracked again or made.
    static std::shared_ptr<BundleRefrence> EditorReference();
};

}  // namespace Tavrin::Resource
