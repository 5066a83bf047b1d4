/*
 * Turns the JSON text of a module's package list into shared records, keeps them in one catalogue
 * and answers lookups on it. LoadModulePackageConfig reads the stored list, ParsePackageList
 * checks and builds the records, and the result is appended to the catalogue, which the lookups
 * scan from the front. A module must therefore be loaded before it is asked for, and a dependency
 * is found only if its record is in the catalogue by then. SerializePackageList writes records
 * back in the form the parser reads.
 */
#include "host/core/package_info.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/ascii_case.h"
#include "engine/core/launch_resets.h"
#include "host/core/app_config.h"
#include "host/core/client_console.h"
#include "host/core/client_file.h"
#include "host/core/file_names.h"
#include "host/core/singleton.h"

namespace Tavrin {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Never returns, so the readers below may use the found value straight after their check. The
// index counts from 0: the second record is reported as record 1.
[[noreturn]] void Malformed(std::size_t index, const std::string& reason) {
    throw std::invalid_argument("package list record " + std::to_string(index) + ": " + reason);
}

// Both bounds are included. A number written as 1.0 is a float to the JSON library and is refused.
template <class Number>
Number ReadNumber(const Json& record, const char* key, std::size_t index, std::int64_t lowest,
                  std::int64_t highest) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number_integer())
        Malformed(index, std::string("no whole ") + key);
    // An unsigned number beyond the signed 64-bit range wraps here: 18446744073709551615 becomes
    // -1, which a lowest of 0 refuses. The range test has to come before the narrowing cast, or a
    // crc of 4294967296 would turn into 0.
    const auto value = found->get<std::int64_t>();
    if (value < lowest || value > highest) Malformed(index, std::string(key) + " is out of range");
    return static_cast<Number>(value);
}

// A missing key reads the same as null. One item that is not text rejects the whole package list
// instead of being skipped.
std::optional<std::vector<std::string>> ReadList(const Json& record, const char* key, std::size_t index) {
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) return std::nullopt;
    if (!found->is_array()) Malformed(index, std::string(key) + " is not a list");
    std::vector<std::string> list;
    for (const Json& item : *found) {
        if (!item.is_string()) Malformed(index, std::string(key) + " holds a non-text");
        list.push_back(item.get<std::string>());
    }
    return list;
}

std::string ReadText(const Json& record, const char* key, std::size_t index) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) Malformed(index, std::string("no text ") + key);
    return found->get<std::string>();
}

// A new launch reads the catalogue again.
[[maybe_unused]] const bool kReset =
    engine::LaunchResets::Add("PackageInfo", [] { PackageInfo::packages.clear(); });

}  // namespace

std::vector<PackageInfo::Ptr> PackageInfo::packages;

std::string PackageInfo::FileName() const { return FileNameOf(name); }

std::vector<PackageInfo::Ptr> ParsePackageList(const std::string& text) {
    // With exceptions off, a syntax error gives a discarded value, which is not an array either,
    // so the one check below covers both broken text and a wrong root.
    const Json root = Json::parse(text, nullptr, false);
    if (!root.is_array()) throw std::invalid_argument("the package list is not a JSON array");
    std::vector<PackageInfo::Ptr> list;
    for (std::size_t index = 0; index < root.size(); ++index) {
        const Json& record = root[index];
        if (!record.is_object()) Malformed(index, "not an object");
        auto package = std::make_shared<PackageInfo>();
        package->crc = ReadNumber<std::uint32_t>(record, "crc", index, 0, UINT32_MAX);
        package->version = ReadNumber<std::uint32_t>(record, "version", index, 0, UINT32_MAX);
        package->length = ReadNumber<std::int64_t>(record, "length", index, 0, kLargestPackage);
        package->name = ReadText(record, "name", index);
        package->module = ReadText(record, "module", index);
        package->files = ReadList(record, "files", index);
        package->dependencies = ReadList(record, "dependencies", index);
        if (package->name.empty()) Malformed(index, "an empty name");
        list.push_back(std::move(package));
    }
    return list;
}

std::string SerializePackageList(const std::vector<PackageInfo::Ptr>& list) {
    // The ordered type keeps the fields as they are assigned below; the plain one would sort them
    // by key.
    OrderedJson root = OrderedJson::array();
    for (const auto& package : list) {
        OrderedJson record;
        record["crc"] = package->crc;
        record["version"] = package->version;
        record["length"] = package->length;
        record["name"] = package->name;
        record["module"] = package->module;
        record["files"] = package->files ? OrderedJson(*package->files) : OrderedJson(nullptr);
        record["dependencies"] =
            package->dependencies ? OrderedJson(*package->dependencies) : OrderedJson(nullptr);
        root.push_back(std::move(record));
    }
    return root.dump();
}

void PackageInfo::LoadModulePackageConfig(const std::string& module) {
    const std::string list_name = AppConfig::GetModuleFileListName(module);
    if (!Client::File::Exists(list_name)) return;
    try {
        const auto bytes = Client::File::ReadData(list_name);
        // Parsing ends before the catalogue is touched, so a bad last record leaves none of the
        // earlier ones behind.
        auto list = ParsePackageList(std::string(bytes.begin(), bytes.end()));
        packages.insert(packages.end(), list.begin(), list.end());
    } catch (const std::exception& error) {
        Client::Console::WriteError(std::string(error.what()));
    }
}

bool PackageInfo::EnsureAssetBuilderConfigStatus() { return !packages.empty(); }

// Null when nothing matches. Loading a module twice appends its records twice, and the earlier
// ones go on answering.
PackageInfo::Ptr PackageInfo::GetPackage(const std::string& name) {
    for (const auto& package : packages)
        if (package->name == name) return package;
    return nullptr;
}

bool PackageInfo::IsHaveAsset(const std::string& path) const {
    if (!files) return false;
    // With "Assets/UI/a.prefab" listed, that full path and "a.prefab" match, but "UI/a.prefab"
    // does not. A bare file name that itself begins with "Assets" takes the exact comparison too.
    if (path.starts_with("Assets")) return std::ranges::find(*files, path) != files->end();
    return std::ranges::any_of(*files, [&](const std::string& file) { return FileNameOf(file) == path; });
}

PackageInfo::Ptr PackageInfo::GetPackageWithAssetName(const std::string& path) {
    for (const auto& package : packages)
        if (package->IsHaveAsset(path)) return package;
    return nullptr;
}

std::optional<std::vector<PackageInfo::Ptr>> PackageInfo::GetModulePackages(const std::string& module) {
    // Callers can tell an empty catalogue (nullopt) from a loaded one without records of this
    // module (an empty list).
    if (packages.empty()) return std::nullopt;
    std::vector<Ptr> found;
    for (const auto& package : packages)
        if (engine::SameIgnoringCase(package->module, module)) found.push_back(package);
    return found;
}

// If A needs B and C, and both need D, the result is A, B, D, C: D is entered through B and
// skipped when C reaches it. A null package gives an empty result.
std::vector<PackageInfo::Ptr> PackageInfo::GetDependciesPackages(const Ptr& package) {
    // Each record is entered once: one met again has had its dependencies taken, or is on the way to them.
    // Walking every path instead doubles the work with each diamond of a chain, and a recursive walk could
    // run out of stack on a long one.
    std::vector<Ptr> result;
    // Plain pointers are enough here and in the walk, since result shares ownership of each record
    // entered.
    std::set<const PackageInfo*> seen;
    // The records under way, each with the index of its next dependency.
    std::vector<std::pair<const PackageInfo*, std::size_t>> walk;
    const auto enter = [&](const Ptr& record) {
        if (!seen.insert(record.get()).second) return;
        result.push_back(record);
        walk.emplace_back(record.get(), 0);
    };
    if (package) enter(package);
    while (!walk.empty()) {
        // These refer into the walk's last element, and enter may grow the vector and move it. The
        // index is therefore advanced before enter is called, and neither name is used after it.
        auto& [record, next] = walk.back();
        if (!record->dependencies || next == record->dependencies->size()) {
            walk.pop_back();
            continue;
        }
        const std::string& name = (*record->dependencies)[next++];
        // A dependency that is not in the catalogue is passed over without an error.
        if (const Ptr dependency = GetPackage(name)) enter(dependency);
    }
    return result;
}

}  // namespace Tavrin
