#include "host/core/config.h"

#include <fstream>

#include "host/core/client_file.h"

namespace Tavrin {

std::string FileNameOf(const std::string& path, bool with_extension) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!with_extension) {
        if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    }
    return name;
}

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
    const std::string path = PackagedSource(packaged).value_or(packaged);
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return engine::Assets::Read(path, "");
    return engine::Assets::Read(path.substr(0, dot), path.substr(dot));
}

std::optional<std::string> ReadStoredText(const std::string& name) {
    if (!Client::File::Exists(name)) return std::nullopt;
    const Files::Bytes bytes = Client::File::ReadData(name);
    return std::string(bytes.begin(), bytes.end());
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) throw std::runtime_error("could not write " + path);
}

}  // namespace Tavrin
