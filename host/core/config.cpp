#include "host/core/config.h"

#include "engine/io/files.h"
#include "host/core/client_file.h"

namespace Tavrin {
namespace {

/// Where the launcher's packages take their files from: packaged path to content file.
constexpr const char* kPackageContents = "host/packages";

/// The content file that the packages take `path` from, when one of them lists it.
std::optional<std::string> PackagedSource(const std::string& path) {
    const std::optional<std::string> description = engine::Assets::Read(kPackageContents, ".json");
    if (!description) return std::nullopt;
    const auto json = nlohmann::json::parse(*description, nullptr, false, /*ignore_comments=*/true);
    if (!json.is_object()) return std::nullopt;
    for (const auto& module : json.value("modules", nlohmann::json::array())) {
        for (const auto& package : module.value("packages", nlohmann::json::array())) {
            for (const auto& file : package.value("files", nlohmann::json::array())) {
                if (file.is_object() && file.value("path", "") == path) return file.value("from", "");
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadPackagedText(const std::string& packaged) {
    return engine::Assets::Read(PackagedSource(packaged).value_or(packaged), "");
}

std::optional<std::string> ReadStoredText(const std::string& name) {
    if (!Client::File::Exists(name)) return std::nullopt;
    const Files::Bytes bytes = Client::File::ReadData(name);
    return std::string(bytes.begin(), bytes.end());
}

void WriteTextFile(const std::string& path, const std::string& text) { engine::io::WriteFile(path, text); }

}  // namespace Tavrin
