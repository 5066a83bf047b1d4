/*
 * Downloads a set of packages and then brings the stored file list of each module concerned up to
 * date. Create queues the download first and the list refresh behind it on one task, because the
 * refresh reads the download's result. Progress and success are those of the download itself.
 */
#include "host/boot/update_resource_runnable.h"

#include <algorithm>

#include "host/boot/check_update_runnable.h"
#include "host/core/app_config.h"
#include "host/core/client_console.h"
#include "host/core/client_file.h"
#include "host/core/client_running.h"
#include "host/core/runnable_extension.h"

namespace Tavrin::Resource {
namespace {

constexpr const char* kKey = "[UPDATE RESOURCES LIST]";

// A missing or unreadable list counts as empty, so the list written afterwards holds just the
// downloaded records.
std::vector<PackageInfo::Ptr> StoredList(const std::string& list_name) {
    if (!Client::File::Exists(list_name)) return {};
    try {
        const auto bytes = Client::File::ReadData(list_name);
        return ParsePackageList(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
        return {};
    }
}

}  // namespace

std::shared_ptr<UpdateResourceRunnable> UpdateResourceRunnable::Create(
    const std::vector<PackageInfo::Ptr>& packages) {
    std::string key = kKey;
    // The names joined in order identify the task: "ui" and "map" give "[UPDATE RESOURCES
    // LIST]uimap", and asking for the same packages in that order shares the task while it is
    // registered.
    for (const auto& package : packages) key += package->name;
    std::shared_ptr<UpdateResourceRunnable> task;
    if (Client::Running::TryGetOrCreate(key, task)) return task;
    task->runnable = Web::MultiFileDownload::Create(packages);
    Execute::RunnableExtension::Execute(task, task->runnable);
    Execute::RunnableExtension::Execute(
        task, [](std::shared_ptr<UpdateResourceRunnable> self) { self->RefreshLocalFileList(); });
    return task;
}

UpdateResourceRunnable& UpdateResourceRunnable::ListenerProgres(std::function<void(float)> listener) {
    runnable->ListenerProgres(std::move(listener));
    return *this;
}

bool UpdateResourceRunnable::EnsureExecutedSuccessful() { return runnable->EnsureExecutedSuccessful(); }

void UpdateResourceRunnable::RefreshLocalFileList() {
    // The download's result is wiped soon after it completes: read it now.
    const auto arrived = runnable->result();
    // Grouped by module, so that each module's list is read and written once, however many of its
    // packages arrived.
    std::vector<std::pair<std::string, std::vector<PackageInfo::Ptr>>> modules;
    for (const auto& context : arrived) {
        const PackageInfo::Ptr& record = context->package;
        auto group =
            std::ranges::find_if(modules, [&](const auto& entry) { return entry.first == record->module; });
        if (group == modules.end()) group = modules.insert(modules.end(), {record->module, {}});
        group->second.push_back(record);
    }
    for (const auto& [module, downloaded] : modules) {
        const std::string list_name = AppConfig::GetModuleFileListName(module);
        std::vector<PackageInfo::Ptr> list = StoredList(list_name);
        for (const auto& record : downloaded) {
            bool listed = false;
            // The loop goes on after a match: if the stored list names the package twice, both
            // entries take the new record.
            for (auto& entry : list) {
                if (entry->name != record->name) continue;
                entry = record;
                listed = true;
            }
            if (!listed) list.push_back(record);
        }
        const std::string json = SerializePackageList(list);
        Client::File::WriterData(list_name, Files::Bytes(json.begin(), json.end()), 0, 0);
        Client::Console::WriteLine("更新" + list_name + "文件列表" + json);
    }
}

}  // namespace Tavrin::Resource
