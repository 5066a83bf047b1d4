/*
 * Makes real folders for tests and removes them again, and can put such a folder ahead of the
 * engine's asset roots for as long as an object lives.
 */
#include "tests/support/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"

namespace test {

namespace fs = std::filesystem;

std::string FixturePath(std::string_view relative) { return fs::path(GLIMMOCK_TESTS_DIR) / relative; }

TempFolder::TempFolder() : path_(fs::temp_directory_path() / "glimmock-test-XXXXXX") {
    // mkdtemp replaces the six X's inside path_ itself, so from here on path_ is the folder's real
    // name.
    if (!mkdtemp(path_.data())) throw std::system_error(errno, std::generic_category(), path_);
}

TempFolder::~TempFolder() {
    // With an error code, remove_all reports a file system error instead of throwing it out of the
    // destructor, which would end the program.
    std::error_code already_gone;
    fs::remove_all(path_, already_gone);
}

std::string TempFolder::Write(std::string_view relative, std::string_view content) const {
    const fs::path file = fs::path(path_) / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

TempAssets::TempAssets() : saved_roots_(engine::Assets::roots()) {
    std::vector<std::string> roots = saved_roots_;
    roots.insert(roots.begin(), path());
    engine::Assets::SetRoots(roots);
}

// Runs before the base class removes the folder, so the roots never name a deleted one. The whole
// saved list comes back, so objects that overlap must end in reverse order.
TempAssets::~TempAssets() { engine::Assets::SetRoots(saved_roots_); }

}  // namespace test
