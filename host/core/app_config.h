#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "host/core/config.h"

namespace Tavrin {

struct GameOptions {
    /// The reference resolution of the launcher's window canvases.
    std::array<float, 2> screneSize{1920, 1080};
    int frameCount = 30;
    /// The folder, below the writable data folder, of the launcher's local files.
    std::string bucket_name;
    /// The module whose packages the start looks up, updates and preloads.
    std::string mainPackageName;
    /// Put before window template paths.
    std::string packageRoot;
    bool CanWriteLogger = true;
};

/// The file store's and cache's settings.
struct VFSOptions {
    bool isCrypt = true;
    /// Base64 of a cipher key and initialisation vector.
    std::string SecretId;
    std::string SecretKey;
    bool isCompress = true;
    /// Idle seconds after which the file store closes a container, and the cache disposes an entry.
    float IOCacheTime = 60;
    float AssetCacheTime = 60;
    bool isUseVFS = true;
    int VFSFileCount = 20;
    int VFSSingleFileSize = 2097152;
    bool useVersionControl = false;
    std::string packageExt = ".data";
};

struct AddressData {
    bool isOn = false;
    std::string name;
    /// A base address that ends where the caller appends its path.
    std::string address;
};

struct AddressOptions {
    std::vector<AddressData> addressDatas;
};

struct HotfixOptions {
    bool UseHotfix = false;
    bool UseScriptHotfix = false;
    bool UseAssetHotfix = false;
    /// The asset name of the packaged logic.
    std::string dllName;
    /// Loaded before the logic, each with ".bytes".
    std::vector<std::string> aotList;
    /// Remote asset addresses; the first enabled one is used.
    std::vector<AddressData> AssetsUrl;
};

/// Where asset uploads go.
struct UploadConfig {
    enum class Service { NONE = 0, OSS = 1, COS = 2 };
    bool isOn = false;
    Service service = Service::NONE;
    std::string name, url, pid, sid;
    /// Given at run time, never stored.
    std::string token;
};

/// The launcher's settings, and the names it turns into addresses and local paths.
class AppConfig : public Config<AppConfig> {
public:
    static constexpr PathOptions kPathOptions{"ProjectSettings/AppConfig.asset", Localtion::Internal};
    static constexpr const char* kPlatformFolder = "android";

    GameOptions gameOptions;
    VFSOptions vfsOptions;
    AddressOptions addressOptions;
    HotfixOptions hotfixOptions;

    static std::string GetFileName(const std::string& name);
    /// The address of the first enabled entry of that name; fails without one.
    static std::string GetServiceAddress(const std::string& name);
    static std::string GetModuleFileListName(const std::string& module);
    /// The list named like the object.
    static std::string GetModuleFileListName(const engine::Object& module) {
        return GetModuleFileListName(module.name());
    }
    /// The first enabled asset address + "/android/" + the file name; fails without one.
    static std::string GetHotfixAssetPath(const std::string& file_name);
    static std::string GetPlatformName() { return "Android"; }
    /// <data folder>/<bucket>/android/<md5 of the name><package extension>; the folder is made when missing.
    static std::string GetLocalFilePath(const std::string& file_name);
    static std::vector<unsigned char> GetCryptKey();
    static std::vector<unsigned char> GetCryptIV();
    static bool HasUseAssetsHotfix() { return true; }
    static bool HasUseScriptsHotfix() { return true; }
    static float GetAssetCacheTime();

private:
    /// Loaded, or a failure that says why not.
    static AppConfig& Loaded();
};

/// A whole-number option refuses a fraction that it cannot hold, as a value of the wrong kind.
void from_json(const nlohmann::json& json, GameOptions& options);
void to_json(nlohmann::json& json, const GameOptions& options);
void from_json(const nlohmann::json& json, VFSOptions& options);
void to_json(nlohmann::json& json, const VFSOptions& options);
void from_json(const nlohmann::json& json, AppConfig& config);
void to_json(nlohmann::json& json, const AppConfig& config);

/// Not a configuration class: it names no place.
struct EntryOptions {
    std::string mothodName;
};

}  // namespace Tavrin
