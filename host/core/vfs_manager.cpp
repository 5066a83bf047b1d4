#include "host/core/vfs_manager.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/core/routine.h"
#include "engine/io/files.h"
#include "host/core/app_config.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/client_running.h"
#include "host/core/disk_refusal.h"
#include "host/core/frame_hub.h"
#include "host/core/real_now.h"
#include "host/core/vfs_index.h"

namespace Tavrin::Files {
namespace {

constexpr const char* kIndexName = "vfs.ini";
/// Far above any index the store writes, which takes about 2 KB for each container of 40 MiB; a larger one is
/// damaged, and is not read into memory.
constexpr std::size_t kMostIndexBytes = 16 << 20;

/// The store's refusal to place a file: none of its containers' slots would hold it.
std::runtime_error VfsError(bool no_free_slot, bool too_few) {
    return std::runtime_error(Client::Console::Format(
        "{0} {1} {2} {3}",
        {"vfs error", "False", no_free_slot ? "True" : "False", too_few ? "True" : "False"}));
}

nlohmann::ordered_json ToJson(const VFSOptions& slot) {
    return {{"sort", slot.sort},     {"name", slot.name},       {"offset", slot.offset},
            {"lenght", slot.lenght}, {"vfsName", slot.vfsName}, {"version", slot.version},
            {"crc", slot.crc}};
}

/// Writes beside the file and renames over it, so the file is always either the old one or the new one whole,
/// even after a power cut: the new file is on the disk before it takes the name, and the rename after.
void ReplaceFile(const std::string& path, const char* data, std::size_t size) {
    const std::string temporary = path + ".new";
    EnsureDiskAllows(DiskAccess::Open, temporary);
    if (size > 0) EnsureDiskAllows(DiskAccess::Write, temporary);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    try {
        if (!out || std::fwrite(data, 1, size, out.get()) != size || std::fflush(out.get()) != 0)
            throw std::system_error(errno, std::generic_category(), "cannot write " + temporary);
        SyncToDisk(fileno(out.get()), temporary);
    } catch (...) {
        std::filesystem::remove(temporary);
        throw;
    }
    out.reset();
    std::filesystem::rename(temporary, path);
    SyncFolder(std::filesystem::path(path).parent_path());
}

Bytes ReadWholeFile(const std::string& path) {
    const std::string bytes = engine::io::ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

/// Runs after the frame, recording the outcome of `work` in the task.
engine::Routine AfterTheFrame(std::weak_ptr<BytesTask> weak, std::function<Bytes()> work) {
    co_await engine::EndOfFrame();
    const std::shared_ptr<BytesTask> task = weak.lock();
    if (!task) co_return;
    try {
        task->SetResult(work());
    } catch (...) {
        task->SetResult(std::current_exception());
    }
}

}  // namespace

VFSManager::VFSManager() {
    const auto& options = AppConfig::instance()->vfsOptions;
    isUseVfs_ = options.isUseVFS;
    vfsFileCount_ = std::max(options.VFSFileCount, 1);
    vfsFileLenght_ = static_cast<std::size_t>(std::max(options.VFSSingleFileSize, 1));
    cacheTime_ = options.IOCacheTime;
    LoadOptions();
    // The managers are dropped when the launcher starts afresh, while the pump and the bus live on.
    const std::weak_ptr<int> alive = alive_;
    Client::Events::Register("APP_QUIT", Client::Events::PlainCallback(this, [this, alive] {
                                 if (alive.lock()) Dispose();
                             }));
    FrameHub::AddUpdate(FrameHub::Callback(this, [this, alive] {
        if (alive.lock()) OnUpdate();
    }));
}

VFSManager::~VFSManager() { Dispose(); }

void VFSManager::LoadOptions() {
    if (!isUseVfs_) return;
    const std::string path = AppConfig::GetLocalFilePath(kIndexName);
    if (!std::filesystem::exists(path)) return;
    const auto container_end = [](const std::string& container) -> std::int64_t {
        std::error_code error;
        const auto size = std::filesystem::file_size(AppConfig::GetLocalFilePath(container), error);
        return error ? -1 : static_cast<std::int64_t>(size);
    };
    try {
        optionsList_ =
            ReadIndex(engine::io::ReadFile(path, kMostIndexBytes), vfsFileLenght_, container_end, damaged_);
        index_behind_ = !damaged_.empty();
    } catch (const std::exception& error) {
        optionsList_.clear();
        damaged_.clear();
        // Set aside, or the next write would replace it, and with it all that it still tells of the
        // containers.
        const std::optional<std::string> aside = engine::io::SetAside(path);
        Client::Console::WriteError(Client::Console::Format(
            "The file store's index {0} cannot be read, so the store starts empty: {1}; {2}",
            {path, error.what(),
             aside ? "it is kept as " + *aside : std::string("it could not be set aside")}));
    }
}

bool VFSManager::Exists(const std::string& name, std::uint32_t, std::uint32_t) const {
    if (!isUseVfs_) return std::filesystem::exists(AppConfig::GetLocalFilePath(name));
    return std::ranges::any_of(optionsList_, [&](const VFSOptions& slot) { return slot.name == name; });
}

Bytes VFSManager::ReadData(const std::string& name, std::uint32_t, std::uint32_t) {
    if (!isUseVfs_) return ReadWholeFile(AppConfig::GetLocalFilePath(name));
    const auto slots_of = [&] {
        std::vector<const VFSOptions*> slots;
        for (const VFSOptions& slot : optionsList_) {
            if (slot.name == name) slots.push_back(&slot);
        }
        if (!slots.empty()) return slots;
        const auto damage = damaged_.find(name);
        throw std::runtime_error(damage == damaged_.end() ? name : damage->second);
    };
    VFStream& stream = Open(slots_of().front()->vfsName);
    if (FreeCutOff(optionsList_, stream.name(), stream.Size(), damaged_)) index_behind_ = true;
    return stream.ReadData(name, slots_of());
}

void VFSManager::WriterData(const std::string& name, const Bytes& bytes, std::uint32_t, std::uint32_t) {
    if (!isUseVfs_) {
        const std::string path = AppConfig::GetLocalFilePath(name);
        ReplaceFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return;
    }
    // Placing may add a container to the index, so the copy that becomes the new index is taken after it.
    const std::optional<Placement> placement =
        bytes.empty() ? std::nullopt : std::optional(Place(bytes.size()));
    if (placement) {
        // Bytes written past a cut leave zeros in between, which must not read back as the cut files; nor,
        // should the launch die before the new index is on the disk, may the one there give the cut files, or
        // other refused ones, the slots that the chunks fill or reach past.
        if (FreeCutOff(optionsList_, placement->stream->name(), placement->stream->Size(), damaged_))
            index_behind_ = true;
        if (index_behind_) {
            WriteIndex(optionsList_);
            index_behind_ = false;
        }
    }
    std::vector<VFSOptions> options = optionsList_;
    for (VFSOptions& slot : options) {
        if (slot.name == name) slot = {.offset = slot.offset, .vfsName = slot.vfsName};
    }
    if (placement) {
        std::vector<VFSOptions*> slots;
        for (const std::size_t index : placement->slots) slots.push_back(&options[index]);
        placement->stream->WriteData(name, bytes, slots, vfsFileLenght_);
    }
    WriteIndex(options);
    optionsList_ = std::move(options);
    damaged_.erase(name);
}

std::shared_ptr<BytesTask> VFSManager::ReadDataAsync(const std::string& name, std::uint32_t version,
                                                     std::uint32_t crc) {
    std::shared_ptr<BytesTask> task;
    if (Client::Running::TryGetOrCreate(name, task)) return task;
    task->Execute([weak = std::weak_ptr(task), name, version, crc] {
        return AfterTheFrame(weak, [name, version, crc] { return instance().ReadData(name, version, crc); });
    });
    return task;
}

std::shared_ptr<BytesTask> VFSManager::WriteDataAsync(const std::string& name, Bytes bytes,
                                                      std::uint32_t version, std::uint32_t crc) {
    std::shared_ptr<BytesTask> task;
    Client::Running::TryGetOrCreate(name, task);
    task->Execute([weak = std::weak_ptr(task), name, bytes = std::move(bytes), version, crc] {
        return AfterTheFrame(weak, [name, bytes, version, crc] {
            instance().WriterData(name, bytes, version, crc);
            return bytes;
        });
    });
    return task;
}

void VFSManager::Delete(const std::string& name) {
    if (!isUseVfs_) return;
    for (VFSOptions& slot : optionsList_) {
        if (slot.name == name) slot = {.offset = slot.offset, .vfsName = slot.vfsName};
    }
}

std::optional<std::size_t> VFSManager::LargestFile() const {
    if (!isUseVfs_) return std::nullopt;
    return static_cast<std::size_t>(vfsFileCount_) * vfsFileLenght_;
}

VFStream& VFSManager::GetStream(std::size_t length) { return *Place(length).stream; }

// Only slots that are free now count: the name's old slots go free once the index names the new ones.
VFSManager::Placement VFSManager::Place(std::size_t length) {
    const std::size_t need = (length + vfsFileLenght_ - 1) / vfsFileLenght_;
    if (need > static_cast<std::size_t>(vfsFileCount_)) throw VfsError(false, true);
    const std::lock_guard lock(lock_);
    std::vector<std::string> containers;
    std::map<std::string, std::vector<std::size_t>> free_slots;
    for (std::size_t i = 0; i < optionsList_.size(); ++i) {
        const VFSOptions& slot = optionsList_[i];
        if (!free_slots.contains(slot.vfsName)) containers.push_back(slot.vfsName);
        std::vector<std::size_t>& free = free_slots[slot.vfsName];
        if (slot.lenght == 0) free.push_back(i);
    }
    for (const std::string& container : containers) {
        std::vector<std::size_t>& slots = free_slots[container];
        if (slots.size() < need) continue;
        slots.resize(need);
        return {&Open(container), std::move(slots)};
    }

    const std::string container = NewContainerName();
    VFStream& stream = Open(container);
    Client::Console::WriteLine("create new vfs name:" + container);
    std::vector<VFSOptions> options = optionsList_;
    std::vector<std::size_t> slots;
    for (int i = 0; i < vfsFileCount_; ++i) {
        if (static_cast<std::size_t>(i) < need) slots.push_back(options.size());
        options.push_back({.offset = static_cast<std::int32_t>(i * vfsFileLenght_), .vfsName = container});
    }
    WriteIndex(options);
    optionsList_ = std::move(options);
    index_behind_ = false;
    return {&stream, std::move(slots)};
}

VFStream& VFSManager::Open(const std::string& container_name) {
    for (const auto& stream : vfsList_) {
        if (stream->name() == container_name) return *stream;
    }
    return *vfsList_.emplace_back(std::make_unique<VFStream>(container_name));
}

void VFSManager::SaveOptions() { WriteIndex(optionsList_); }

void VFSManager::WriteIndex(const std::vector<VFSOptions>& options) const {
    nlohmann::ordered_json index = nlohmann::ordered_json::array();
    for (const VFSOptions& slot : options) index.push_back(ToJson(slot));
    const std::string text = index.dump();
    const std::string path = AppConfig::GetLocalFilePath(kIndexName);
    ReplaceFile(path, text.data(), text.size());
    Client::Console::WriteLine("Saveed VFS Config:" + path);
}

/// The local time to a ten-thousandth of a second, moved on while a container of that name exists.
std::string VFSManager::NewContainerName() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto ticks =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000 / 100;
    for (;; ++ticks) {
        const std::string name = fmt::format("{:%Y%m%d%H%M%S}{:04d}.vfs", local, ticks);
        const bool taken =
            std::ranges::any_of(optionsList_, [&](const VFSOptions& slot) { return slot.vfsName == name; });
        if (!taken && !std::filesystem::exists(AppConfig::GetLocalFilePath(name))) return name;
    }
}

void VFSManager::OnUpdate() {
    for (std::size_t i = vfsList_.size(); i-- > 0;) {
        if (RealNow() - vfsList_[i]->lastAccessTime() < cacheTime_) continue;
        vfsList_[i]->Dispose();
        vfsList_.erase(vfsList_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void VFSManager::Dispose() {
    for (const auto& stream : vfsList_) stream->Dispose();
    vfsList_.clear();
}

}  // namespace Tavrin::Files
