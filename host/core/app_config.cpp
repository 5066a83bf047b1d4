#include "host/core/app_config.h"

#include <openssl/evp.h>

#include <filesystem>
#include <stdexcept>

#include "engine/io/device.h"
#include "host/core/disk_refusal.h"
#include "host/core/string_extension.h"

namespace Tavrin {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameOptions, screneSize, frameCount, bucket_name,
                                                mainPackageName, packageRoot, CanWriteLogger)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(VFSOptions, isCrypt, SecretId, SecretKey, isCompress,
                                                IOCacheTime, AssetCacheTime, isUseVFS, VFSFileCount,
                                                VFSSingleFileSize, useVersionControl, packageExt)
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
