#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/boot/asset.h"

namespace Tavrin::Resource {

/// A package loaded into memory: a ZIP whose entries are named by their "Assets/..." paths.
class AssetBundle {
public:
    /// Limits past which a package is refused as malformed rather than unpacked.
    static constexpr std::size_t kLargestEntry = std::size_t{64} << 20;
    static constexpr std::size_t kLargestContent = std::size_t{256} << 20;
    static constexpr std::size_t kMostEntries = 4096;
    /// What the bundles loaded at one time may hold together, twice the largest: a package list could
    /// otherwise name any number of small packages that each unpack to the largest.
    static constexpr std::size_t kLargestLoaded = 2 * kLargestContent;

    /// Unpacks the bytes, whose CRC-32 must be `crc` unless that is 0. Throws a sentence naming the bundle
    /// when they are not a ZIP, fail the checksum, hold an entry that climbs out of its folder, or are too
    /// large, alone or with the bundles already loaded.
    static std::shared_ptr<AssetBundle> LoadFromMemory(const std::string& name,
                                                       const std::vector<unsigned char>& bytes,
                                                       std::uint32_t crc);

    const std::string& name() const { return name_; }
    /// By full path, by file name, or by file name without extension.
    bool Contains(const std::string& name) const;
    /// The asset of type T made from the entry of that full path or bare name; none when there is no such
    /// entry, or its bytes are no T.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) const {
        const std::string* path = Find(name);
        return path ? T::FromBytes(*path, entries_.at(*path)) : nullptr;
    }
    /// The same, made by `make` from the entry's path and bytes.
    template <class Make>
    auto LoadAsset(const std::string& name, const Make& make) const -> decltype(make(name, std::string())) {
        const std::string* path = Find(name);
        return path ? make(*path, entries_.at(*path)) : nullptr;
    }
    /// Drops the bundle's bytes; its assets live on with whoever holds them.
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return unloaded_; }
    std::vector<std::string> GetAllAssetNames() const;

    /// Bundles loaded and not yet unloaded, in this process.
    static int LoadedCount();
    /// The bytes of their entries.
    static std::size_t LoadedBytes();

    ~AssetBundle();

private:
    AssetBundle() = default;

    const std::string* Find(const std::string& name) const;
    /// Gives back what the entries held to the bound of all loaded bundles.
    void Release();

    std::string name_;
    std::map<std::string, std::string> entries_;
    bool unloaded_ = false;
    bool counted_ = false;
    /// Of the bytes of all loaded bundles, what this one's entries take.
    std::size_t held_ = 0;
};

/// The engine's CRC-32 of the bytes.
std::uint32_t Crc32(const std::vector<unsigned char>& bytes);

}  // namespace Tavrin::Resource
