/*
 * Finds packaged files by joining a resource path and an extension onto each root folder in turn.
 * Read goes through Locate, so the first root that holds a file hides the same path in later ones,
 * while List merges all the roots. Each search walks a copy of the root list taken under the
 * mutex, so SetRoots does not disturb a search that is already under way.
 */
#include "engine/core/assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex roots_mutex;

std::vector<std::string>& Roots() {
    // Worked out on the first call, from the place of the executable: for /opt/x/bin/tool, home is
    // /opt/x.
    static std::vector<std::string> roots = [] {
        const fs::path home = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        // An installed program finds its content merged under the prefix; a built one, in the build folder.
        if (const fs::path installed = home / "share/glimmock/content"; fs::is_directory(installed))
            return std::vector<std::string>{installed};
        return std::vector<std::string>{home / "content", home / "authored_content"};
    }();
    return roots;
}

// Judges the text alone, piece by piece: "a/../b" is refused although it would stay inside, and
// "a..b" passes. An absolute path is refused because root / path would drop the root.
bool StaysInside(const fs::path& path) {
    for (const fs::path& piece : path) {
        if (piece == "..") return false;
    }
    return path.is_relative();
}

}  // namespace

std::optional<std::string> Assets::Locate(std::string_view path, std::string_view extension) {
    const fs::path relative = std::string(path).append(extension);
    if (!StaysInside(relative)) return std::nullopt;
    for (const fs::path root : roots()) {
        // With an error code, a place that cannot be examined counts as no match and the next root
        // is tried, instead of an exception ending the search.
        std::error_code unreadable;
        if (fs::is_regular_file(root / relative, unreadable)) return root / relative;
    }
    return std::nullopt;
}

std::optional<std::string> Assets::Read(std::string_view path, std::string_view extension) {
    const std::optional<std::string> location = Locate(path, extension);
    if (!location) return std::nullopt;
    std::ifstream file(*location, std::ios::binary | std::ios::ate);
    // Opened at its end, the file tells its size through tellg. If it did not open, tellg gives
    // -1, the buffer stays empty, and the failed stream throws below.
    std::string bytes(std::max<std::streamoff>(file.tellg(), 0), '\0');
    if (!file.seekg(0).read(bytes.data(), std::ssize(bytes)))
        throw ContentError(*location + ": cannot be read");
    return bytes;
}

std::vector<std::string> Assets::List(std::string_view folder, std::string_view extension) {
    // A set both sorts the paths and keeps one entry where several roots hold the same file.
    std::set<std::string> paths;
    for (const fs::path root : roots()) {
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != extension) continue;
            paths.insert(entry.path().lexically_relative(root).replace_extension());
        }
    }
    return {paths.begin(), paths.end()};
}

std::vector<std::string> Assets::roots() {
    const std::lock_guard lock(roots_mutex);
    return Roots();
}

void Assets::SetRoots(std::vector<std::string> roots) {
    const std::lock_guard lock(roots_mutex);
    Roots() = std::move(roots);
}

}  // namespace engine
