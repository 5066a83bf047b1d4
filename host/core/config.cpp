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

std::optional<std::string> ReadPackagedText(const std::string& path) {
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
