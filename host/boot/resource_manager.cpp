#include "host/boot/resource_manager.h"

#include "host/boot/resource_loader.h"

#include "host/core/config.h"
#include "host/core/file_names.h"
#include "host/core/runnable_extension.h"

namespace Tavrin::Resource {
namespace {

using Reference = std::shared_ptr<BundleRefrence>;
using Holder = std::shared_ptr<Reference>;

engine::Routine WaitForBundle(std::shared_ptr<BundleTask> load, Holder holder) {
    engine::Routine wait = load->Waitting();
    co_await wait;
    // The result leaves with the task: copy it now.
    if (load->EnsureExecutedSuccessful()) *holder = load->result();
}

/// Another load may have released the bundle while this one waited: it is tracked again before anything of
/// it is handed out, so that what is handed out can be released.
void TrackAgain(const Reference& reference) { RefrenceManager::instance().TryOutBundle(reference->name_); }

/// Takes the asset from the reference and completes the caller's task with it.
engine::Routine GetObjectAsync(Holder holder, std::string path, AssetKind kind, AssetSink sink) {
    const Reference reference = *holder;
    if (!reference) co_return;
    TrackAgain(reference);
    const std::string stem = FileStemOf(path);
    for (const auto& object : reference->objects) {
        // An asset of another kind under the stem is not this load's: handing it out would count the bundle
        // out for a result that the typed task cannot hold.
        if (object->name() == stem && kind.Accepts(*object)) {
            sink.result(reference->Instantiate(object));
            co_return;
        }
    }
    const bool built_in = path.starts_with("Resources");
    if (!built_in && !reference->assetBundle) {
        sink.fail(std::make_exception_ptr(std::runtime_error(ResourceManager::kPathFailure + path)));
        co_return;
    }
    // The engine's load runs beside the frame: the asset is there the frame after.
    co_await engine::NextFrame();
    TrackAgain(reference);
    std::shared_ptr<Asset> asset;
    if (built_in) {
        try {
            asset = reference->GetObject(path, kind);
        } catch (const std::invalid_argument&) {
        }
        if (asset) {
            // GetObject counted it out already.
            sink.result(asset);
            co_return;
        }
    } else if (const auto& bundle = reference->assetBundle) {
        // The entry of the path itself, where there is one: another of the same stem may sort before it.
        asset = bundle->LoadAsset(bundle->Contains(path) ? path : stem, kind.make);
    }
    if (!asset) {
        sink.fail(std::make_exception_ptr(std::runtime_error(ResourceManager::kPathFailure + path)));
        co_return;
    }
    reference->objects.push_back(asset);
    sink.result(reference->Instantiate(asset));
}

}  // namespace

ResourceManager::ResourceManager() {
    ReadPackaged = [this](const std::string& path) -> std::optional<std::string> {
        const auto text = LoadAsset<TextAsset>(path);
        if (!text) return std::nullopt;
        std::string copy = text->text();
        Release(text);
        return copy;
    };
    Client::Loader::Install(std::make_shared<ResourceLoader>());
}

ResourceManager::~ResourceManager() {
    ReadPackaged = ReadPackagedText;
    Client::Loader::Install(nullptr);
}

bool ResourceManager::EnsureAssetPathStatus(const std::string& path) {
    if (path.empty()) {
        Client::Console::WriteError(std::string("Value cannot be null. (Parameter 'assetName')"));
        return false;
    }
    const auto slash = path.find_last_of('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) {
        Client::Console::WriteError("加载文件需要文件扩展名：" + path);
        return false;
    }
    return true;
}

std::shared_ptr<BundleRefrence> ResourceManager::EditorReference() {
    auto& references = RefrenceManager::instance();
    if (auto found = references.TryOutBundle(BundleRefrence::kEditor)) return found;
    auto made = std::make_shared<BundleRefrence>(BundleRefrence::kEditor);
    references.Enqueue(made);
    return made;
}

std::shared_ptr<Asset> ResourceManager::LoadAsset(const std::string& path, const AssetKind& kind) {
    if (!EnsureAssetPathStatus(path)) return nullptr;
    if (path.starts_with("http")) {
        Client::Console::WriteLine("网络资源不能同步加载");
        return nullptr;
    }
    Client::Console::WriteLine("[LOAD ASSETS]" + path);
    Reference reference;
    if (EnsureInternalOrEditorLoadAsset(path)) {
        reference = EditorReference();
    } else if (const auto package = PackageInfo::GetPackageWithAssetName(path)) {
        reference = RefrenceManager::instance().TryOutBundle(package->FileName());
        if (!reference) reference = LoadingManager::instance().LoadSync(package);
    } else {
        reference = RefrenceManager::instance().TryOutBundleWithAssetName(path);
    }
    return reference ? reference->GetObject(path, kind) : nullptr;
}

void ResourceManager::Release(const std::shared_ptr<Asset>& asset) {
    if (asset) Release(*asset);
}

void ResourceManager::Release(const Asset& asset) {
    Client::Console::WriteLine("[RELEASE ASSETS]:" + asset.name());
    RefrenceManager::instance().Release(asset);
}

void ResourceManager::QueueLoadAsset(const std::string& path, const AssetKind& kind, AssetSink sink) {
    auto holder = std::make_shared<Reference>();
    if (EnsureInternalOrEditorLoadAsset(path)) {
        *holder = EditorReference();
    } else if (const auto package = PackageInfo::GetPackageWithAssetName(path)) {
        // Bundles go by their file name, whether the list names the package by a path or an address.
        *holder = RefrenceManager::instance().TryOutBundle(package->FileName());
        if (!*holder) {
            sink.execute([package, holder]() {
                return WaitForBundle(LoadingManager::instance().LoadAsync(package), holder);
            });
        }
    } else {
        *holder = RefrenceManager::instance().TryOutBundleWithAssetName(path);
        // Nothing holds the path: the task completes without a result.
        if (!*holder) return;
    }
    sink.execute([holder, path, kind, sink] { return GetObjectAsync(holder, path, kind, sink); });
}

void ResourceManager::QueueLoadNetwork(const std::string& url, std::string name, std::uint32_t version,
                                       std::uint32_t crc, const AssetKind& kind, AssetSink sink) {
    auto holder = std::make_shared<Reference>(RefrenceManager::instance().TryOutBundle(FileNameOf(url)));
    if (!*holder) {
        sink.execute([url, version, crc, holder]() {
            return WaitForBundle(LoadingManager::instance().LoadNetAsync(url, version, crc), holder);
        });
    }
    if (name.empty()) name = FileStemOf(url);
    sink.execute([holder, name, kind, sink] { return GetObjectAsync(holder, name, kind, sink); });
}

std::shared_ptr<LoadingBundleRunnable> ResourceManager::PreLoadBundle(const std::string& module) {
    PackageInfo::LoadModulePackageConfig(module);
    return LoadingManager::instance().LoadMoudlePackages(module);
}

std::shared_ptr<BundleTask> ResourceManager::LoadNetworkBundleAsync(const std::string& url,
                                                                    std::uint32_t version,
                                                                    std::uint32_t crc) {
    if (RefrenceManager::instance().TryOutBundle(FileNameOf(url))) return LoadingManager::Completed();
    std::shared_ptr<BundleTask> task;
    if (Client::Running::TryGetOrCreate(url, task)) return task;
    const std::weak_ptr<BundleTask> weak = task;
    task->Execute([url, version, crc, weak]() -> engine::Routine {
        const auto load = LoadingManager::instance().LoadNetAsync(url, version, crc);
        engine::Routine wait = load->Waitting();
        co_await wait;
        // A failed load is this task's failure too, so that its callers see it.
        if (const auto self = weak.lock(); self && load->exception()) self->SetResult(load->exception());
    });
    return task;
}

}  // namespace Tavrin::Resource
