// The launcher's file store opened on an index and a container from the input, as a later launch finds them
// after a crash or a damaged disk: every file it names is read, and a file written then, first by a launch
// that dies before the write's index, then whole. A read may be refused, but none returns more than its
// container holds or other bytes than it read before; and the whole write neither fails nor changes a file
// that read back before it.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/device.h"
#include "host/core/app_config.h"
#include "host/core/disk_refusal.h"
#include "host/core/vfs_manager.h"

namespace {

using namespace Tavrin;

/// Small slots, so that short inputs reach every kind of record.
constexpr int kSlot = 16;
constexpr int kSlots = 8;

/// The data folder, made once and left to the system's cleaning of /tmp.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "file-store-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/";
    }();
    return folder;
}

/// The store as a launch finds it, under the fuzzer's settings.
Files::VFSManager& Reopened() {
    static const std::shared_ptr<AppConfig> config = [] {
        AppConfig::Forget();
        const auto made = AppConfig::instance();
        made->gameOptions.bucket_name = "fuzz";
        made->vfsOptions.VFSSingleFileSize = kSlot;
        made->vfsOptions.VFSFileCount = kSlots;
        return made;
    }();
    engine::LaunchResets::RunAll();
    AppConfig::_instance = config;
    return Files::VFSManager::instance();
}

void Write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::io::Device device({.data_dir = Folder()});
    static const auto quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::filesystem::remove_all(Folder() + "fuzz");
    // The world and every manager go with the input, so that the fuzzer finds nothing held over from it to
    // take for a leak.
    const engine::World world;
    const struct Drop {
        ~Drop() { engine::LaunchResets::RunAll(); }
    } drop;

    // The index, then a form feed, then the bytes of every container it names.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = std::min(bytes.find('\f'), bytes.size());
    const std::string_view container = bytes.substr(std::min(cut + 1, bytes.size()));
    // Under the fuzzer's settings, which the last input's end forgot, so that the store finds its index.
    Reopened();
    Write(AppConfig::GetLocalFilePath("vfs.ini"), bytes.substr(0, cut));
    std::set<std::string> containers;
    for (const Files::VFSOptions& slot : Reopened().optionsList()) containers.insert(slot.vfsName);
    for (const std::string& name : containers) Write(AppConfig::GetLocalFilePath(name), container);

    Files::VFSManager& store = Reopened();
    std::map<std::string, Files::Bytes> read;
    for (const Files::VFSOptions& slot : store.optionsList()) {
        if (slot.name.empty() || read.contains(slot.name)) continue;
        try {
            Files::Bytes file = store.ReadData(slot.name);
            if (file.size() > container.size()) std::abort();
            read.emplace(slot.name, std::move(file));
        } catch (const std::exception&) {
        }
    }
    const Files::Bytes written(kSlot * 2 + 3, 0x5a);

    // A launch that dies once the chunks are on the disk, before the index that names them: the next one
    // reads every file as before, or refuses it, and reads no file that was refused before.
    std::set<std::string> named;
    for (const auto& record : nlohmann::json::parse(bytes.substr(0, cut), nullptr, false)) {
        if (record.is_object() && record.contains("name") && record["name"].is_string() &&
            !record["name"].get_ref<const std::string&>().empty())
            named.insert(record["name"].get<std::string>());
    }
    {
        int syncs = 0;
        Files::DiskRefusal = [&syncs](Files::DiskAccess access) {
            if (access == Files::DiskAccess::Sync) ++syncs;
            return access == Files::DiskAccess::Open && syncs > 0 ? EIO : 0;
        };
        const struct Disk {
            ~Disk() { Files::DiskRefusal = nullptr; }
        } disk;
        try {
            store.WriterData("written", written);
        } catch (const std::exception&) {
        }
    }
    Files::VFSManager& after_the_crash = Reopened();
    for (const std::string& name : named) {
        try {
            const Files::Bytes file = after_the_crash.ReadData(name);
            const auto before = read.find(name);
            if (before == read.end() || before->second != file) std::abort();
        } catch (const std::exception&) {
        }
    }

    try {
        after_the_crash.WriterData("written", written);
    } catch (const std::exception& error) {
        // Refused only when no container has room, which a full index may leave.
        if (!std::string_view(error.what()).starts_with("vfs error")) std::abort();
        return 0;
    }
    if (Reopened().ReadData("written") != written) std::abort();
    for (const auto& [name, file] : read) {
        if (name != "written" && Files::VFSManager::instance().ReadData(name) != file) std::abort();
    }
    return 0;
}
