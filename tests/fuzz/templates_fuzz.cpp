// Two screen templates that may use each other, each with comments, parameters, substitutions, merges and
// repeats: the first one expanded as the game expands a template it loads.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/json_includes.h"

namespace {

/// Where the two files go, "a.json" and "b.json"; made once, and left to the system's cleaning of /tmp.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "templates-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        engine::Assets::SetRoots({pattern});
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Write(const char* name, std::string_view text) {
    std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc).write(text.data(), std::ssize(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The files are cut at the first form feed.
    const std::size_t cut = std::min(bytes.find('\f'), bytes.size());
    Write("a.json", bytes.substr(0, cut));
    Write("b.json", bytes.substr(std::min(cut + 1, bytes.size())));
    try {
        (void)engine::LoadExpandedJson("a").dump();
    } catch (const engine::ContentError&) {
    }
    return 0;
}
