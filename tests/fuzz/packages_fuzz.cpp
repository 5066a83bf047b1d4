// A resource package as the launcher loads it, from a download or from its file store, where no checksum
// guards it: it may be refused, but what it unpacks stays within the package limits, and each of its entries
// is found by its own path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/boot/asset_bundle.h"

namespace {

using Tavrin::Resource::AssetBundle;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<AssetBundle> bundle;
    try {
        bundle = AssetBundle::LoadFromMemory("fuzzed", std::vector<unsigned char>(data, data + size), 0);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const auto size_of = [](const std::string&, const std::string& bytes) {
        return std::make_shared<std::size_t>(bytes.size());
    };
    std::size_t total = 0;
    for (const std::string& path : bundle->GetAllAssetNames()) {
        const auto entry = bundle->LoadAsset(path, size_of);
        if (!entry || *entry > AssetBundle::kLargestEntry) std::abort();
        total += *entry;
    }
    if (total > AssetBundle::kLargestContent) std::abort();
    return 0;
}
