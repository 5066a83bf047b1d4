/*
 * Unpacks a ZIP package into a map from entry path to bytes, and finds entries in it by full or
 * short name. Two process-wide atomics track how many bundles are loaded and how many bytes they
 * hold. Each bundle remembers its own share in held_ and counted_, so that Unload, the destructor
 * or a load that fails halfway gives back exactly what was taken.
 */
#include "host/boot/asset_bundle.h"

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/io/digest.h"
#include "engine/io/io_error.h"
#include "engine/io/zip_archive.h"
#include "host/core/file_names.h"

namespace Tavrin::Resource {
namespace {

std::atomic<int> loaded_count{0};
std::atomic<std::size_t> loaded_bytes{0};

// Compares whole path pieces, so "a/../b" is refused but "a..b" passes. Backslashes are refused
// outright, since only some platforms treat them as separators.
bool ClimbsOut(const std::string& name) {
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute() || name.find('\\') != std::string::npos) return true;
    for (const auto& piece : path)
        if (piece == "..") return true;
    return false;
}

}  // namespace

std::uint32_t Crc32(const std::vector<unsigned char>& bytes) {
    return engine::io::Crc32({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(const std::string& name,
                                                         const std::vector<unsigned char>& bytes,
                                                         std::uint32_t crc) {
    if (crc != 0 && Crc32(bytes) != crc)
        throw std::runtime_error("the package " + name + " fails its checksum");
    // An archive of no entries is no package: something meant to be one went missing on the way.
    if (bytes.empty()) throw std::runtime_error("the package " + name + " is empty");
    // The constructor is private, which rules out make_shared. From here on, a throw destroys the
    // bundle, and its destructor returns the bytes reserved so far.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle);
    bundle->name_ = name;
    try {
        const engine::io::ZipReader reader(name,
                                           std::make_shared<const std::string>(bytes.begin(), bytes.end()));
        if (reader.entry_count() > kMostEntries)
            throw std::runtime_error("the package " + name + " holds too many entries");
        std::size_t total = 0;
        for (std::size_t index = 0; index < reader.entry_count(); ++index) {
            const std::string entry = reader.entry_name(index);
            if (ClimbsOut(entry))
                throw std::runtime_error("the package " + name + " names \"" + entry + "\"");
            // An entry ending in a slash is a folder and has no content to keep.
            if (entry.ends_with('/')) continue;
            const std::size_t size = reader.entry_size(index);
            total += size;
            if (total > kLargestContent) throw std::runtime_error("the package " + name + " is too large");
            // Reserves first and checks afterwards, so two threads loading at once cannot both
            // take the last free space. fetch_add returns the old total, hence the added size.
            if (loaded_bytes.fetch_add(size) + size > kLargestLoaded) {
                // This entry is not in held_ yet, so the destructor would not give it back.
                loaded_bytes -= size;
                throw std::runtime_error("the package " + name +
                                         " is too large beside the packages already loaded");
            }
            // Recorded before the read, so that a read that throws still has its reservation
            // returned.
            bundle->held_ += size;
            bundle->entries_[entry] = reader.Read(index, kLargestEntry);
        }
    } catch (const engine::io::IoError& error) {
        throw std::runtime_error("the package " + name + " is no bundle: " + error.what());
    }
    ++loaded_count;
    // Set only after every entry is in; a failed load never lowers a count it did not raise.
    bundle->counted_ = true;
    return bundle;
}

AssetBundle::~AssetBundle() {
    if (counted_ && !unloaded_) --loaded_count;
    Release();
}

int AssetBundle::LoadedCount() { return loaded_count; }

std::size_t AssetBundle::LoadedBytes() { return loaded_bytes; }

// Zeroing held_ as it is read makes a second call subtract nothing, as when the destructor follows
// Unload.
void AssetBundle::Release() { loaded_bytes -= std::exchange(held_, 0); }

// Tries the full path, then the file name, then the stem; among equals the first in path order
// wins. The result points at a key in the map, so it is valid only until Unload clears the
// entries.
const std::string* AssetBundle::Find(const std::string& name) const {
    if (unloaded_) return nullptr;
    if (const auto exact = entries_.find(name); exact != entries_.end()) return &exact->first;
    // A name with its extension is that entry, and not another of the same stem.
    for (const auto& [path, bytes] : entries_)
        if (FileNameOf(path) == name) return &path;
    for (const auto& [path, bytes] : entries_)
        if (FileStemOf(path) == name) return &path;
    return nullptr;
}

bool AssetBundle::Contains(const std::string& name) const { return Find(name) != nullptr; }

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    // Makes a repeated call harmless, as the loaded count must drop once per bundle.
    if (unloaded_) return;
    unloaded_ = true;
    entries_.clear();
    Release();
    if (counted_) --loaded_count;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : entries_) names.push_back(path);
    return names;
}

}  // namespace Tavrin::Resource
