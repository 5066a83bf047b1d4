#include "host/boot/check_update_runnable.h"

#include "host/core/app_config.h"
#include "host/core/client_console.h"
#include "host/core/client_file.h"
#include "host/core/client_running.h"
#include "host/core/client_window.h"
#include "host/core/runnable_extension.h"
#include "host/services/web/client_web.h"

namespace Tavrin::Resource {
namespace {

constexpr float kBytesToMegabytes = 1.0f / 1024;
constexpr float kHundredths = 100;

}  // namespace

std::shared_ptr<CheckUpdateRunnable> CheckUpdateRunnable::Create(const std::string& module) {
    std::shared_ptr<CheckUpdateRunnable> task;
    if (Client::Running::TryGetOrCreate(module, task)) return task;
    task->current_module = module;
    Execute::RunnableExtension::Execute(task, &CheckUpdateRunnable::DownloadFileList);
    return task;
}

float CheckUpdateRunnable::GetUpdateLength() const {
    std::int64_t bytes = 0;
    for (const auto& package : result()) bytes += package->length;
    const float megabytes = static_cast<float>(bytes) * kBytesToMegabytes * kBytesToMegabytes * kHundredths;
    return static_cast<float>(static_cast<std::int64_t>(megabytes)) / kHundredths;
}

bool CompareFileLists(const std::vector<PackageInfo::Ptr>& remote, const std::string& stored,
                      std::vector<PackageInfo::Ptr>& changed) {
    std::vector<PackageInfo::Ptr> local;
    try {
        local = ParsePackageList(stored);
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
        return false;
    }
    Client::Console::WriteLine("对比文件列表！");
    for (const auto& record : remote) {
        const auto twin =
            std::ranges::find_if(local, [&](const auto& old) { return old->name == record->name; });
        if (twin == local.end() || (*twin)->version != record->version || (*twin)->crc != record->crc)
            changed.push_back(record);
    }
    return true;
}

engine::Routine CheckUpdateRunnable::DownloadFileList(std::shared_ptr<CheckUpdateRunnable> task) {
    const std::string list_name = AppConfig::GetModuleFileListName(task->current_module);
    std::shared_ptr<Web::TextTask> get;
    try {
        get = Client::Web::Get(AppConfig::GetHotfixAssetPath(list_name), "");
    } catch (...) {
        task->SetResult(std::current_exception());
        co_return;
    }
    engine::Routine wait = get->Waitting();
    co_await wait;
    if (get->exception()) {
        task->SetResult(std::make_exception_ptr(std::runtime_error(get->result())));
        co_return;
    }
    const std::string text = get->result();
    Client::Console::WriteLine("检查资源文件：" + list_name + " remote:" + text);
    std::vector<PackageInfo::Ptr> remote;
    try {
        remote = ParsePackageList(text);
    } catch (...) {
        // Nothing can be compared with a list that does not parse: the check fails, the store untouched.
        task->SetResult(std::current_exception());
        co_return;
    }
    std::vector<PackageInfo::Ptr> changed;
    if (!Client::File::Exists(list_name)) {
        changed = remote;
    } else {
        std::string stored;
        try {
            const auto bytes = Client::File::ReadData(list_name);
            stored.assign(bytes.begin(), bytes.end());
        } catch (const std::exception& error) {
            Client::Console::WriteError(std::string(error.what()));
        }
        if (!CompareFileLists(remote, stored, changed)) Client::Window::Toast("读取文件列表失败！");
    }
    Client::Console::WriteLine("update count:" + std::to_string(changed.size()));
    task->SetResult(std::move(changed));
}

}  // namespace Tavrin::Resource
