// A unit's action script, the XML beside its model, as each of its readers takes it: the battle, for the
// body's radius that every peer tests hits against, and the battle's display, for the model's timed actions
// and the parts of its outfits.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "game/battle_view/models/action_script.h"
#include "game/units/body_radius.h"

namespace {

/// The assets' root for the fuzzed script, made once and removed when the fuzzer ends.
class ScriptFolder {
public:
    ScriptFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "action-scripts-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        engine::Assets::SetRoots({pattern});
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        std::filesystem::create_directories(root_ / "unit/fuzzed");
    }
    ScriptFolder(const ScriptFolder&) = delete;
    ~ScriptFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path script() const { return root_ / "unit/fuzzed/fuzzed.xml"; }

private:
    std::filesystem::path root_;
};

const std::filesystem::path& Script() {
    static const ScriptFolder folder;
    static const std::filesystem::path file = folder.script();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Script(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    (void)game::BodyRadius("fuzzed");
    (void)game::ActionScript::Load("fuzzed");
    return 0;
}
