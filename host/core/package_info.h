#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin {

/// One package of a module's package list: a bundle of assets named by their "Assets/..." paths.
struct PackageInfo {
    using Ptr = std::shared_ptr<PackageInfo>;

    /// The bundle's checksum, compared by the update check and handed to the download and the bundle loader.
    std::uint32_t crc = 0;
    std::uint32_t version = 0;
    std::int64_t length = 0;
    /// Relative to the asset address, or a whole "http" address; its file name is the bundle's name and its
    /// key in the file store.
    std::string name;
    /// Compared ignoring case.
    std::string module;
    /// Absent (null in the list's text) is not the same as empty.
    std::optional<std::vector<std::string>> files;
    std::optional<std::vector<std::string>> dependencies;

    /// The last path segment of `name`.
    std::string FileName() const;

    /// Appends the module's stored list to the catalogue; a missing list adds nothing, and so does one that
    /// does not parse, which is logged.
    static void LoadModulePackageConfig(const std::string& module);
    static bool EnsureAssetBuilderConfigStatus();
    /// The first record of exactly that name.
    static Ptr GetPackage(const std::string& name);
    /// The first record that lists the asset.
    static Ptr GetPackageWithAssetName(const std::string& path);
    /// Ignoring case; none while the catalogue is empty.
    static std::optional<std::vector<Ptr>> GetModulePackages(const std::string& module);
    /// The record, then its dependencies depth first, each once. A dependency that leads back to a package
    /// on the way is left out, so a list with a loop still loads.
    static std::vector<Ptr> GetDependciesPackages(const Ptr& package);

    /// A path beginning "Assets" must be listed as it is; anything else matches a listed file name.
    bool IsHaveAsset(const std::string& path) const;

    /// Every record loaded so far, in loading order; it only grows.
    static std::vector<Ptr> packages;
};

/// The largest package a list may name: larger ones are a malformed list, not a download.
inline constexpr std::int64_t kLargestPackage = std::int64_t{1} << 30;

/// Reads a package list. Throws std::invalid_argument, naming the record, when the text is not a JSON array
/// of records with every field of the right kind, when a name is empty or given twice, or a length is out of
/// range.
std::vector<PackageInfo::Ptr> ParsePackageList(const std::string& text);
/// Compact, fields in record order, absent lists as null and empty ones as empty arrays.
std::string SerializePackageList(const std::vector<PackageInfo::Ptr>& list);

}  // namespace Tavrin
