// The records that the launcher keeps on the disk or is sent as JSON, each read as a damaged file or a
// hostile server leaves it: the first byte picks the reader, the rest is the text. A record may be refused,
// but never with a crash or a hang; one that the launcher also writes is written back as it read; and saved
// settings that do not read are set aside whole.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/settings.h"
#include "host/avatar/avatar_records.h"
#include "host/boot/startup.h"
#include "host/core/app_config.h"
#include "host/core/package_info.h"

namespace {

using namespace Tavrin;

/// The settings file's folder, made once and left to the system's cleaning of /tmp.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "records-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A file that reads keeps every pair and takes a new one; one that does not is kept aside as it was.
void SavedSettings(const std::string& text) {
    const std::filesystem::path path = Folder() / "settings.json";
    const std::filesystem::path aside = Folder() / "settings.json.damaged";
    std::filesystem::remove(aside);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::optional<std::map<std::string, std::string>> stored;
    try {
        stored = nlohmann::json::parse(text).get<std::map<std::string, std::string>>();
    } catch (const std::exception&) {
    }
    {
        engine::io::Settings settings(path.string());
        if (!stored) {
            Check(Contents(aside) == text);
            stored.emplace();
        }
        for (const auto& [key, value] : *stored) Check(settings.Has(key) && settings.GetString(key) == value);
        settings.SetString("added by the fuzzer", text);
    }
    const engine::io::Settings again(path.string());
    for (const auto& [key, value] : *stored) {
        if (key != "added by the fuzzer") Check(again.GetString(key) == value);
    }
    Check(again.Has("added by the fuzzer"));
}

/// A list that reads is written back the same, and the catalogue it makes answers every question on it.
void PackageList(const std::string& text) {
    std::vector<PackageInfo::Ptr> list;
    try {
        list = ParsePackageList(text);
    } catch (const std::invalid_argument&) {
        return;
    }
    const std::string written = SerializePackageList(list);
    Check(SerializePackageList(ParsePackageList(written)) == written);
    PackageInfo::packages = list;
    for (const auto& package : list) {
        const auto needed = PackageInfo::GetDependciesPackages(package);
        Check(!needed.empty() && needed.front() == package);
        Check(std::set(needed.begin(), needed.end()).size() == needed.size());
        Check(PackageInfo::GetModulePackages(package->module).has_value());
        for (const std::string& file : package->files.value_or(std::vector<std::string>{})) {
            if (file.starts_with("Assets")) Check(PackageInfo::GetPackageWithAssetName(file) != nullptr);
        }
    }
    PackageInfo::packages.clear();
}

/// One kind of avatar record: read, written, read again and written again the same.
template <class Record>
void AvatarRecord(const std::string& text) {
    std::string written;
    try {
        written = Avatar::ToJsonText(Avatar::FromJsonText<Record>(text));
    } catch (const std::exception&) {
        return;
    }
    Check(Avatar::ToJsonText(Avatar::FromJsonText<Record>(written)) == written);
}

void PartList(const std::string& text) {
    try {
        for (const auto& part : Avatar::ElementDataListFromJson(text)) (void)Avatar::ToJsonText(*part);
    } catch (const std::exception&) {
    }
}

void BoneMapping(const std::string& text) {
    auto& bones = Avatar::BonesConfig::instance();
    try {
        bones.Initialized(text);
    } catch (const std::exception&) {
        return;
    }
    for (const auto& entry : bones.configs()) (void)bones.GetConfig(entry->position_type);
}

void VersionReply(const std::string& text) { (void)ReadPlatformVersion(text); }

/// The launcher's configuration, which ships as a file and is only ever read.
void Configuration(const std::string& text) { (void)AppConfig::CreateConfig(text); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every refusal is logged; the fuzzer's own lines would drown in them.
    [[maybe_unused]] static const auto kQuiet =
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    using Reader = void (*)(const std::string&);
    static constexpr Reader kReaders[] = {SavedSettings,
                                          PackageList,
                                          AvatarRecord<Avatar::AvatarConfig>,
                                          AvatarRecord<Avatar::ElementData>,
                                          AvatarRecord<Avatar::AvatarOptions>,
                                          PartList,
                                          BoneMapping,
                                          VersionReply,
                                          Configuration};
    kReaders[data[0] % std::size(kReaders)](text);
    return 0;
}
