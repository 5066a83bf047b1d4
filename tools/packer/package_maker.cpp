/*
 * Turns a JSON description into ZIP packages and one JSON list per module. MakePackages first has
 * Read and CheckGraph go through the whole description, so a bad name, path or dependency throws
 * before anything is written. It then writes each ZIP, reads it back for its length and checksum,
 * and gathers a record of it under its module. The lists are written last, once every package is
 * made. An exception on the way ends the run and leaves the packages already written in the output
 * folder.
 */
#include "tools/packer/package_maker.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/io/digest.h"
#include "engine/io/files.h"
#include "engine/io/zip_archive.h"

namespace packer {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// Packages travel whole through the file store and the download: they stay well below a container's worth.
constexpr std::uintmax_t kLargestPackage = std::uintmax_t{40} << 20;
/// Every entry is dated alike, so the same files make the same bytes and the same checksum.
constexpr std::time_t kEntryDate = 1704067200;  // 2024-01-01
constexpr const char* kListSuffix = "_files.data";

struct Package {
    std::string name;
    std::string module;
    std::uint32_t version = 1;
    // Each pair is the path inside the ZIP, then the file on disk that fills it.
    std::vector<std::pair<std::string, fs::path>> files;
    std::vector<std::string> dependencies;
};

[[noreturn]] void Fail(const std::string& package, const std::string& reason) {
    throw std::invalid_argument("package \"" + package + "\": " + reason);
}

/// Flat and lower-case: the name is a file name in the store and on the server.
bool IsPackageName(const std::string& name) {
    // The pattern alone would accept "a..b", so double dots are looked for separately. Its first
    // character must be a letter or digit, which also rules out the empty name.
    static const std::regex kName("[a-z0-9][a-z0-9_.-]*");
    return name.size() <= 64 && std::regex_match(name, kName) && name.find("..") == std::string::npos;
}

bool IsAssetPath(const std::string& path) {
    if (!path.starts_with("Assets/") || path.find('\\') != std::string::npos) return false;
    // Compares whole pieces, so "Assets/a..b" passes while "Assets/../b" does not.
    for (const fs::path& piece : fs::path(path))
        if (piece == ".." || piece == ".") return false;
    return !path.ends_with('/');
}

std::vector<Package> Read(const fs::path& description, const fs::path& content) {
    // The third argument makes a syntax error throw instead of giving a discarded value.
    const Json root = Json::parse(std::ifstream(description), nullptr, true, /*ignore_comments=*/true);
    std::vector<Package> packages;
    for (const Json& module : root.at("modules")) {
        const std::string module_name = module.at("module");
        for (const Json& entry : module.at("packages")) {
            Package package{.name = entry.at("name"), .module = module_name};
            if (!IsPackageName(package.name)) Fail(package.name, "a name is flat, lower-case and short");
            if (package.name == module_name) Fail(package.name, "it is named like its module");
            package.version = entry.value("version", 1u);
            for (const Json& file : entry.at("files")) {
                const std::string path = file.at("path");
                if (!IsAssetPath(path)) Fail(package.name, "\"" + path + "\" is no path below Assets/");
                package.files.emplace_back(path, content / file.at("from").get<std::string>());
            }
            package.dependencies = entry.value("dependencies", std::vector<std::string>{});
            packages.push_back(std::move(package));
        }
    }
    return packages;
}

void CheckGraph(const std::vector<Package>& packages) {
    std::map<std::string, const Package*> by_name;
    for (const Package& package : packages)
        if (!by_name.emplace(package.name, &package).second) Fail(package.name, "it is described twice");
    // Dependencies are looked up only now that every name is known, so a package may need one that
    // is described after it. The walk below relies on this check when it calls at().
    for (const Package& package : packages) {
        std::set<std::string> paths;
        for (const auto& [path, from] : package.files)
            if (!paths.insert(path).second) Fail(package.name, "it holds \"" + path + "\" twice");
        for (const std::string& dependency : package.dependencies)
            if (!by_name.contains(dependency))
                Fail(package.name, "it needs \"" + dependency + "\", never described");
    }
    // Depth first; a package met again while its own dependencies are walked closes a loop.
    std::map<std::string, int> state;  // 1 under way, 2 done
    // With a needing b and b needing a, the walk marks a, then b, and meets a again at 1, so the
    // message names a. A package that two others share is at 2 the second time and is not walked
    // again.
    std::function<void(const Package&)> visit = [&](const Package& package) {
        int& mark = state[package.name];
        if (mark == 2) return;
        if (mark == 1) Fail(package.name, "its dependencies lead back to it");
        mark = 1;
        for (const std::string& dependency : package.dependencies) visit(*by_name.at(dependency));
        state[package.name] = 2;
    };
    for (const Package& package : packages) visit(package);
}

}  // namespace

std::string ListName(const std::string& module) { return module + kListSuffix; }

std::vector<fs::path> MakePackages(const fs::path& description, const fs::path& content,
                                   const fs::path& out) {
    std::vector<fs::path> inputs{description};
    const std::vector<Package> packages = Read(description, content);
    CheckGraph(packages);
    fs::create_directories(out);

    std::map<std::string, OrderedJson> lists;
    for (const Package& package : packages) {
        const fs::path target = out / package.name;
        {
            // The inner braces destroy the writer before the archive is read back below for its
            // length and checksum.
            engine::io::ZipWriter writer(target.string());
            for (const auto& [path, from] : package.files) {
                // Checked here so that the message names the package as well as the missing file.
                if (!fs::is_regular_file(from)) Fail(package.name, "no file " + from.string());
                writer.AddFile(path, from.string(), kEntryDate);
                // A file that goes into two packages is listed twice among the inputs.
                inputs.push_back(from);
            }
            writer.Finish();
        }
        const std::string bytes = engine::io::ReadFile(target.string());
        // Tested on the finished archive, so compression counts. Exactly 41943040 bytes still
        // pass.
        if (bytes.size() > kLargestPackage) Fail(package.name, "it is larger than 40 MiB");
        // OrderedJson writes keys in the order they are set, so moving these lines changes the
        // bytes of the list.
        OrderedJson record;
        record["crc"] = engine::io::Crc32(bytes);
        record["version"] = package.version;
        record["length"] = static_cast<std::int64_t>(bytes.size());
        record["name"] = package.name;
        record["module"] = package.module;
        OrderedJson files = OrderedJson::array();
        for (const auto& [path, from] : package.files) files.push_back(path);
        record["files"] = std::move(files);
        // A package without dependencies gets null here, not an empty array.
        record["dependencies"] =
            package.dependencies.empty() ? OrderedJson(nullptr) : OrderedJson(package.dependencies);
        OrderedJson& list = lists[package.module];
        // The first package of a module finds a null value just made by operator[]; it becomes an
        // array before the record is added.
        if (list.is_null()) list = OrderedJson::array();
        list.push_back(std::move(record));
    }
    // A module described without packages never enters the map and so gets no list file.
    for (const auto& [module, list] : lists)
        engine::io::WriteFile((out / ListName(module)).string(), list.dump());
    return inputs;
}

}  // namespace packer
