#include "host/boot/loading_manager.h"

#include <algorithm>

#include "host/core/client_console.h"
#include "host/core/client_file.h"
#include "host/core/client_running.h"
#include "host/core/file_names.h"
#include "host/core/runnable_extension.h"
#include "host/services/web/file_download.h"

namespace Tavrin::Resource {
namespace {

// A package's download without a length must leave room for the largest bundle that the loader takes.
static_assert(Web::DownloadContext::kLargestDownload >=
              AssetBundle::kLargestContent + AssetBundle::kMostEntries * (std::size_t{64} << 10));

std::string Names(const std::vector<PackageInfo::Ptr>& records) {
    std::string names;
    for (const auto& record : records) names += (names.empty() ? "" : ",") + record->name;
    return names;
}

std::string Describe(const PackageInfo& record) {
    return record.name + " " + std::to_string(record.version) + " " + std::to_string(record.crc);
}

/// A stored copy that is no bundle, or not the listed one, would fail every start, and a download that is
/// none was stored as it arrived: dropped, the next load downloads it.
void DropStoredCopy(const std::string& file_name, const PackageInfo& record) {
    try {
        Client::File::WriterData(file_name, {}, record.version, record.crc);
    } catch (const std::exception& failure) {
        Client::Console::WriteError(std::string(failure.what()));
    }
}

void AppendCollected(const PackageInfo::Ptr& record, std::vector<PackageInfo::Ptr>& list) {
    for (const auto& found : PackageInfo::GetDependciesPackages(record))
        if (std::ranges::find(list, found) == list.end()) list.push_back(found);
}

}  // namespace

std::shared_ptr<LoadingBundleRunnable> LoadingBundleRunnable::Create(
    const std::string& mainName, const std::vector<PackageInfo::Ptr>& records) {
    std::shared_ptr<LoadingBundleRunnable> task;
    if (Client::Running::TryGetOrCreate(kKeyPrefix + mainName, task)) return task;
    task->success = true;
    task->count = static_cast<int>(records.size());
    task->mainName = mainName;
    Execute::RunnableExtension::Execute(task, &LoadingBundleRunnable::CheckLoadBundleCompletion);
    task->Execute([weak = std::weak_ptr(task)]() -> engine::Routine {
        if (const auto self = weak.lock()) self->Completion();
        co_return;
    });
    for (const auto& record : records) FrameHub::OnStartCoroutine(OnStartLoadPackage(task, record));
    return task;
}

bool LoadingBundleRunnable::CheckState() {
    if (progressCallback && count > 0)
        progressCallback(static_cast<float>(loadingCount) / static_cast<float>(count));
    return loadingCount >= count;
}

void LoadingBundleRunnable::SetFail() {
    success = false;
    ++loadingCount;
    SetResult(std::make_exception_ptr(std::runtime_error(kFailure)));
}

engine::Routine LoadingBundleRunnable::OnStartLoadPackage(std::shared_ptr<LoadingBundleRunnable> task,
                                                          PackageInfo::Ptr record) {
    const std::string file_name = record->FileName();
    Files::Bytes bytes;
    if (Client::File::Exists(file_name, record->version, record->crc)) {
        const auto read = Client::File::ReadDataAsync(file_name, record->version, record->crc);
        engine::Routine wait = read->Waitting();
        co_await wait;
        if (read->exception() || read->result().empty()) {
            task->SetFail();
            co_return;
        }
        bytes = read->result();
    } else {
        std::shared_ptr<Web::DownloadContext> download;
        try {
            download = std::make_shared<Web::DownloadContext>(record);
        } catch (const std::exception& error) {
            Client::Console::WriteError(std::string(error.what()));
            task->SetFail();
            co_return;
        }
        engine::Routine attempts = download->Start();
        co_await attempts;
        if (download->state != Web::DownloadState::Completed || download->bytes.empty()) {
            task->SetFail();
            co_return;
        }
        bytes = std::move(download->bytes);
        try {
            Client::File::WriterData(file_name, bytes, record->version, record->crc);
        } catch (const std::exception& error) {
            // The bundle still loads from memory this time; the next start downloads it again.
            Client::Console::WriteError(std::string(error.what()));
        }
    }
    // The engine's load runs beside the frame: the bundle is there the frame after.
    co_await engine::NextFrame();
    std::shared_ptr<AssetBundle> bundle;
    try {
        bundle = AssetBundle::LoadFromMemory(file_name, bytes, record->crc);
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
        DropStoredCopy(file_name, *record);
        task->SetFail();
        co_return;
    }
    ++task->loadingCount;
    if (RefrenceManager::instance().TryOutBundle(file_name)) co_return;
    task->bundles.push_back(std::move(bundle));
}

engine::Routine LoadingBundleRunnable::CheckLoadBundleCompletion(
    std::shared_ptr<LoadingBundleRunnable> task) {
    while (!task->CheckState()) co_await engine::NextFrame();
}

void LoadingBundleRunnable::Completion() {
    if (!success) {
        for (const auto& bundle : bundles) bundle->Unload(true);
        bundles.clear();
        LoadingManager::instance().Remove(mainName);
        return;
    }
    for (const auto& bundle : bundles) {
        if (RefrenceManager::instance().TryOutBundle(bundle->name())) continue;
        auto reference = std::make_shared<BundleRefrence>(bundle);
        if (reference->name_ == mainName) SetResult(reference);
        RefrenceManager::instance().Enqueue(std::move(reference));
    }
    bundles.clear();
    LoadingManager::instance().Remove(mainName);
}

std::shared_ptr<LoadingBundleRunnable> LoadingManager::LoadMoudlePackages(const std::string& module) {
    if (const auto running = runnables.find(module); running != runnables.end()) return running->second;
    std::vector<PackageInfo::Ptr> list;
    for (const auto& record :
         PackageInfo::GetModulePackages(module).value_or(std::vector<PackageInfo::Ptr>{}))
        AppendCollected(record, list);
    auto task = LoadingBundleRunnable::Create(module, list);
    runnables[module] = task;
    Client::Console::WriteLine("Load " + module + " Package List:" + Names(list));
    return task;
}

std::shared_ptr<LoadingBundleRunnable> LoadingManager::LoadAsync(const PackageInfo::Ptr& record) {
    // Named like the bundle it makes, so that the bundle is its result.
    const std::string main_name = record->FileName();
    if (const auto running = runnables.find(main_name); running != runnables.end()) return running->second;
    std::vector<PackageInfo::Ptr> list;
    AppendCollected(record, list);
    auto task = LoadingBundleRunnable::Create(main_name, list);
    runnables[main_name] = task;
    Client::Console::WriteLine("Load Package List:" + Names(list));
    return task;
}

std::shared_ptr<LoadingBundleRunnable> LoadingManager::LoadNetAsync(const std::string& url,
                                                                    std::uint32_t version,
                                                                    std::uint32_t crc) {
    const std::string main_name = FileNameOf(url);
    if (const auto running = runnables.find(main_name); running != runnables.end()) return running->second;
    auto record = std::make_shared<PackageInfo>();
    record->name = url;
    record->version = version;
    record->crc = crc;
    auto task = LoadingBundleRunnable::Create(main_name, {record});
    runnables[main_name] = task;
    Client::Console::WriteLine("Load Network Package:" + main_name);
    return task;
}

std::shared_ptr<BundleRefrence> LoadingManager::LoadSync(const PackageInfo::Ptr& record) {
    const auto list = PackageInfo::GetDependciesPackages(record);
    Client::Console::WriteLine("Load Package List:" + Names(list));
    std::vector<std::shared_ptr<AssetBundle>> created;
    for (const auto& package : list) {
        // Stored under its file name, as its download stores it.
        if (!Client::File::Exists(package->FileName(), package->version, package->crc)) {
            Client::Console::WriteError("本地不存在文件：" + Describe(*package));
            return nullptr;
        }
        Files::Bytes bytes;
        try {
            bytes = Client::File::ReadData(package->FileName(), package->version, package->crc);
        } catch (const std::exception&) {
        }
        if (bytes.empty()) {
            Client::Console::WriteError("读取文件失败：" + Describe(*package));
            return nullptr;
        }
        try {
            created.push_back(AssetBundle::LoadFromMemory(package->FileName(), bytes, package->crc));
        } catch (const std::exception& error) {
            Client::Console::WriteError("加载资源包失败：" + Describe(*package) + " " + error.what());
            DropStoredCopy(package->FileName(), *package);
            for (const auto& bundle : created) bundle->Unload(true);
            return nullptr;
        }
    }
    std::shared_ptr<BundleRefrence> found;
    for (const auto& bundle : created) {
        auto reference = std::make_shared<BundleRefrence>(bundle);
        if (reference->name_ == record->FileName()) found = reference;
        RefrenceManager::instance().Enqueue(std::move(reference));
    }
    return found;
}

std::shared_ptr<LoadingBundleRunnable> LoadingManager::Completed() {
    // Made once per launch; with no steps it completes by itself as soon as it starts.
    auto& completed = instance().completed_;
    if (!completed) completed = std::make_shared<LoadingBundleRunnable>();
    return completed;
}

}  // namespace Tavrin::Resource
