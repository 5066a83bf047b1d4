#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/core/assets.h"
#include "engine/core/json_includes.h"
#include "engine/core/launch_resets.h"
#include "engine/core/ref.h"
#include "host/core/action.h"
#include "host/core/client_console.h"
#include "host/core/failures.h"
#include "host/core/file_names.h"
#include "host/core/value.h"

namespace Tavrin {

/// Where a configuration is kept.
enum class Localtion { Project = 2, Packaged = 4, Internal = 8, File = 16 };

/// Names a configuration's place: a class declares `static constexpr PathOptions kPathOptions{...}`.
struct PathOptions {
    const char* filepath;
    Localtion localtion;
};

/// A configuration that reads and writes its own text.
class ISerializeble {
public:
    virtual ~ISerializeble() = default;
    virtual std::string Serialized() = 0;
    virtual bool Deserialized(const std::string& text) = 0;
};

/// Built-in resources live in this content folder, by file name without extension.
inline constexpr const char* kBuiltInResources = "host/";

/// The text that a packaged path names before any package is loaded: the content file that the launcher's
/// packages take it from ("Assets/..." paths), else the content file of the path itself.
std::optional<std::string> ReadPackagedText(const std::string& path);
/// How packaged configurations are read. The resource manager, while the launcher has one, puts its own
/// load-and-release of a text asset here.
inline std::function<std::optional<std::string>(const std::string& path)> ReadPackaged = ReadPackagedText;
/// The file store's entry of that name, as text, when it holds one.
std::optional<std::string> ReadStoredText(const std::string& name);

/// A configuration record of class T, loaded on first use from the place its PathOptions name.
template <class T>
class Config : public Instance {
public:
    /// Loads again while the last attempt found nothing.
    static std::shared_ptr<T> instance() {
        if (!_instance) {
            _instance = Load();
            [[maybe_unused]] static const bool kReset =
                engine::LaunchResets::Add(engine::TypeName(typeid(T)), &Forget);
        }
        return _instance;
    }

    /// Drops the record, so that the next use reads it again, as a new launch does.
    static void Forget() { _instance = nullptr; }

    static std::shared_ptr<T> Load() {
        const PathOptions options = Options();
        const std::string path = options.filepath;
        switch (options.localtion) {
            case Localtion::Project:
            case Localtion::Internal:
                return CreateConfig(engine::Assets::Read(kBuiltInResources + FileStemOf(path), ".json"));
            case Localtion::Packaged:
                return CreateConfig(ReadPackaged(path));
            case Localtion::File:
                return LoadStored(path);
        }
        return nullptr;
    }

    /// A JSON object of the record's fields (read with nlohmann::json's from_json), or a text the record's
    /// own Deserialized accepts.
    static std::shared_ptr<T> CreateConfig(const std::optional<std::string>& text) {
        if (!text) return nullptr;
        try {
            return std::make_shared<T>(nlohmann::json::parse(*text).template get<T>());
        } catch (...) {
        }
        auto empty = std::make_shared<T>();
        if constexpr (std::derived_from<T, ISerializeble>) {
            if (empty->Deserialized(*text)) return empty;
        }
        return nullptr;
    }

    /// Writes a packaged or file configuration to its path.
    static void Save();

    void Dispose() {
        if (_disposeable) _disposeable();
        _instance = nullptr;
    }

    Action<void()> _disposeable;
    static inline std::shared_ptr<T> _instance;

private:
    /// A record kept in the file store: the fields alone under an "asset" name, a configuration text
    /// under a "json" one. Nothing for any other name.
    static std::shared_ptr<T> LoadStored(const std::string& path) {
        const bool fields = path.ends_with("asset"), text = path.ends_with("json");
        if (!fields && !text) return nullptr;
        const std::optional<std::string> stored = ReadStoredText(FileNameOf(path));
        if (!stored) return nullptr;
        if (text) return CreateConfig(stored);
        try {
            return std::make_shared<T>(nlohmann::json::parse(*stored).template get<T>());
        } catch (const std::exception& failure) {
            Client::Console::WriteError("the stored configuration " + path +
                                        " does not parse: " + failure.what());
            return nullptr;
        }
    }

    static PathOptions Options() {
        if constexpr (requires { T::kPathOptions; }) {
            return T::kPathOptions;
        } else {
            throw std::invalid_argument("PathOptions");
        }
    }
};

void WriteTextFile(const std::string& path, const std::string& text);

template <class T>
void Config<T>::Save() {
    const PathOptions options = Options();
    if (!_instance) return;
    if (options.localtion != Localtion::Packaged && options.localtion != Localtion::File) return;
    if constexpr (std::derived_from<T, ISerializeble>) {
        WriteTextFile(options.filepath, _instance->Serialized());
    } else {
        WriteTextFile(options.filepath, nlohmann::json(*_instance).dump());
    }
}

}  // namespace Tavrin
