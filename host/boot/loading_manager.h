#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/boot/asset_bundle.h"
#include "host/boot/bundle_refrence.h"
#include "host/core/package_info.h"
#include "host/core/runnable.h"
#include "host/core/singleton.h"

namespace Tavrin::Resource {

/// Loads packages and their dependencies as bundles, from the file store or else the network (which stores
/// them), side by side. Its result is the newly tracked bundle named like the load, if any. Registered
/// under "[MODULE LOADING]" and the load's name.
class LoadingBundleRunnable : public Execute::Runnable<std::shared_ptr<BundleRefrence>> {
public:
    static constexpr const char* kKeyPrefix = "[MODULE LOADING]";
    static constexpr const char* kFailure = "加载资源失败";

    static std::shared_ptr<LoadingBundleRunnable> Create(const std::string& mainName,
                                                         const std::vector<PackageInfo::Ptr>& records);

    LoadingBundleRunnable& SetProgressCallback(std::function<void(float)> callback) {
        progressCallback = std::move(callback);
        return *this;
    }
    /// Reports the share of packages finished; true once all are.
    bool CheckState();
    void SetFail();

    std::string mainName;
    std::function<void(float)> progressCallback;
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    int count = 0;
    int loadingCount = 0;
    bool success = true;

private:
    static engine::Routine OnStartLoadPackage(std::shared_ptr<LoadingBundleRunnable> task,
                                              PackageInfo::Ptr record);
    static engine::Routine CheckLoadBundleCompletion(std::shared_ptr<LoadingBundleRunnable> task);
    void Completion();
};

/// The loads under way, by load name: a package's or a network bundle's file name, or a module's name.
class LoadingManager : public Singleton<LoadingManager> {
public:
    std::shared_ptr<LoadingBundleRunnable> LoadMoudlePackages(const std::string& module);
    std::shared_ptr<LoadingBundleRunnable> LoadAsync(const PackageInfo::Ptr& record);
    std::shared_ptr<LoadingBundleRunnable> LoadNetAsync(const std::string& url, std::uint32_t version,
                                                        std::uint32_t crc);
    /// From the store only, at once; none when a package is missing, empty or no bundle, which is logged.
    std::shared_ptr<BundleRefrence> LoadSync(const PackageInfo::Ptr& record);
    void Remove(const std::string& name) { runnables.erase(name); }

    /// Completes by itself with no result: handed out for a bundle that is tracked already.
    static std::shared_ptr<LoadingBundleRunnable> Completed();

    std::map<std::string, std::shared_ptr<LoadingBundleRunnable>> runnables;

private:
    std::shared_ptr<LoadingBundleRunnable> completed_;
};

}  // namespace Tavrin::Resource
