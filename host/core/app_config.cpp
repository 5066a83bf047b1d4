#include "host/core/app_config.h"

#include <openssl/evp.h>

#include <concepts>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include "engine/io/device.h"
#include "host/core/disk_refusal.h"
#include "host/core/string_extension.h"

namespace Tavrin {

namespace {

/// Each member of the options, by its key.
template <class Options, class Visit>
requires std::same_as<std::remove_const_t<Options>, GameOptions>
void EachMember(Options& options, const Visit& visit) {
    visit("screneSize", options.screneSize);
    visit("frameCount", options.frameCount);
    visit("bucket_name", options.bucket_name);
    visit("mainPackageName", options.mainPackageName);
    visit("packageRoot", options.packageRoot);
    visit("CanWriteLogger", options.CanWriteLogger);
}

template <class Options, class Visit>
requires std::same_as<std::remove_const_t<Options>, VFSOptions>
void EachMember(Options& options, const Visit& visit) {
    visit("isCrypt", options.isCrypt);
    visit("SecretId", options.SecretId);
    visit("SecretKey", options.SecretKey);
    visit("isCompress", options.isCompress);
    visit("IOCacheTime", options.IOCacheTime);
    visit("AssetCacheTime", options.AssetCacheTime);
    visit("isUseVFS", options.isUseVFS);
    visit("VFSFileCount", options.VFSFileCount);
    visit("VFSSingleFileSize", options.VFSSingleFileSize);
    visit("useVersionControl", options.useVersionControl);
    visit("packageExt", options.packageExt);
}

/// An absent member keeps its default. A whole number refuses a fraction that it cannot hold, whose
/// conversion by the library is undefined.
template <class Options>
void ReadMembers(const nlohmann::json& json, Options& options) {
    EachMember(options, [&json]<class T>(const char* key, T& value) {
        if constexpr (std::integral<T> && !std::same_as<T, bool>) {
            value = engine::JsonInteger<T>(json.value(key, nlohmann::json(value)));
        } else {
            value = json.value(key, value);
        }
    });
}

template <class Options>
void WriteMembers(nlohmann::json& json, const Options& options) {
    json = nlohmann::json::object();
    EachMember(options, [&json](const char* key, const auto& value) { json[key] = value; });
}

}  // namespace

void from_json(const nlohmann::json& json, GameOptions& options) { ReadMembers(json, options); }
void to_json(nlohmann::json& json, const GameOptions& options) { WriteMembers(json, options); }
void from_json(const nlohmann::json& json, VFSOptions& options) { ReadMembers(json, options); }
void to_json(nlohmann::json& json, const VFSOptions& options) { WriteMembers(json, options); }

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AddressData, isOn, name, address)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AddressOptions, addressDatas)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(HotfixOptions, UseHotfix, UseScriptHotfix, UseAssetHotfix,
                                                dllName, aotList, AssetsUrl)

void from_json(const nlohmann::json& json, AppConfig& config) {
    config.gameOptions = json.value("gameOptions", GameOptions{});
    config.vfsOptions = json.value("vfsOptions", VFSOptions{});
    config.addressOptions = json.value("addressOptions", AddressOptions{});
    config.hotfixOptions = json.value("hotfixOptions", HotfixOptions{});
}

void to_json(nlohmann::json& json, const AppConfig& config) {
    json = nlohmann::json::object();
    json["gameOptions"] = config.gameOptions;
    json["vfsOptions"] = config.vfsOptions;
    json["addressOptions"] = config.addressOptions;
    json["hotfixOptions"] = config.hotfixOptions;
}

namespace {

std::vector<unsigned char> FromBase64(const std::string& text) {
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) throw std::invalid_argument("The input is not a valid Base-64 string.");
    bytes.resize(static_cast<std::size_t>(length));
    // The decoder counts the padding as zero bytes.
    for (auto pad = text.rbegin(); pad != text.rend() && *pad == '='; ++pad) bytes.pop_back();
    return bytes;
}

}  // namespace

AppConfig& AppConfig::Loaded() {
    const auto config = instance();
    if (!config)
        throw std::runtime_error("the launcher's configuration \"AppConfig\" is missing or malformed");
    return *config;
}

std::string AppConfig::GetFileName(const std::string& name) { return name + Loaded().vfsOptions.packageExt; }

std::string AppConfig::GetServiceAddress(const std::string& name) {
    for (const AddressData& entry : Loaded().addressOptions.addressDatas)
        if (entry.name == name && entry.isOn) return entry.address;
    throw std::invalid_argument("没有找到[" + name + "],或是没有启用！");
}

std::string AppConfig::GetModuleFileListName(const std::string& module) {
    return module + "_files" + Loaded().vfsOptions.packageExt;
}

std::string AppConfig::GetHotfixAssetPath(const std::string& file_name) {
    for (const AddressData& entry : Loaded().hotfixOptions.AssetsUrl)
        if (entry.isOn) return entry.address + "/" + kPlatformFolder + "/" + file_name;
    throw std::out_of_range("没有找到已经启用的资源地址");
}

std::string AppConfig::GetLocalFilePath(const std::string& file_name) {
    const AppConfig& config = Loaded();
    const std::string folder =
        engine::io::Device::Current().data_dir() + config.gameOptions.bucket_name + "/" + kPlatformFolder;
    if (!std::filesystem::is_directory(folder)) {
        Files::EnsureDiskAllows(Files::DiskAccess::Open, folder);
        std::filesystem::create_directories(folder);
    }
    return folder + "/" + StringExtension::GetMd5(file_name) + config.vfsOptions.packageExt;
}

std::vector<unsigned char> AppConfig::GetCryptKey() { return FromBase64(Loaded().vfsOptions.SecretId); }
std::vector<unsigned char> AppConfig::GetCryptIV() { return FromBase64(Loaded().vfsOptions.SecretKey); }
float AppConfig::GetAssetCacheTime() { return Loaded().vfsOptions.AssetCacheTime; }

}  // namespace Tavrin
