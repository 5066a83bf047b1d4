#include "engine/io/device.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/io/io_error.h"

namespace engine::io {
namespace {

namespace fs = std::filesystem;

Device* current_device = nullptr;

std::string PrepareFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw IoError("cannot create the data folder \"" + folder + "\": " + error.message());
    const fs::path path = fs::canonical(folder);
    // Settings, the log and the players all live here, so a folder that takes no files is no use at all.
    const fs::path probe = path / ".glimmock-write-test";
    if (!std::ofstream(probe)) throw IoError("cannot write in the data folder \"" + path.string() + "\"");
    fs::remove(probe, error);
    return path / "";
}

}  // namespace

std::string DefaultDataDir(const std::string& app_name) {
    // The XDG rules say to ignore a relative path.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return fs::path(data) / app_name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share" / app_name;
    throw IoError("there is no data folder: neither XDG_DATA_HOME nor HOME is set");
}

Device::Device(const DeviceOptions& options)
    : data_dir_(PrepareFolder(options.data_dir)),
      hold_(data_dir_),
      settings_(data_dir_ + "settings.json"),
      credentials_(data_dir_, options.use_keyring),
      previous_(std::exchange(current_device, this)) {}

Device::~Device() { current_device = previous_; }

Device& Device::Current() {
    if (!current_device) throw std::logic_error("no io::Device has been constructed");
    return *current_device;
}

}  // namespace engine::io
