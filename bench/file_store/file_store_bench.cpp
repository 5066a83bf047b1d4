/*
 * Times the virtual file store at writing and reading back sixteen large packages, and at
 * rewriting one small file. The device is created on a temporary folder and the bucket is named
 * before the store is first used. The folder is emptied beforehand and deleted at the end, so no
 * run reads what an earlier one left.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/report.h"
#include "engine/core/launch_resets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/device.h"
#include "host/core/app_config.h"
#include "host/core/vfs_manager.h"

namespace {

using namespace Tavrin;

constexpr int kPackages = 16;
constexpr std::size_t kPackageBytes = 4 << 20;  ///< 64 MiB in all.
constexpr std::size_t kSettingsBytes = 2048;

}  // namespace

int main() {
    const std::string folder = std::filesystem::temp_directory_path() / "glimmock-file-store-bench";
    std::filesystem::remove_all(folder);
    {
        engine::World world;
        engine::io::Device device({.data_dir = folder + "/"});
        const auto quiet = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        AppConfig::instance()->gameOptions.bucket_name = "bench";
        Files::VFSManager& store = Files::VFSManager::instance();

        std::vector<Files::Bytes> packages;
        // The packages are built before any clock starts, and each is filled with its own number,
        // so no two hold the same bytes.
        for (int i = 0; i < kPackages; ++i)
            packages.emplace_back(kPackageBytes, static_cast<unsigned char>(i));
        constexpr double kMegabytes = kPackages * static_cast<double>(kPackageBytes) / (1 << 20);

        const double write_ms = bench::Milliseconds([&] {
            for (int i = 0; i < kPackages; ++i) store.WriterData("package" + std::to_string(i), packages[i]);
        });
        // The sizes that really came back are added up, so the read rate counts bytes returned
        // rather than bytes expected.
        std::size_t read = 0;
        const double read_ms = bench::Milliseconds([&] {
            for (int i = 0; i < kPackages; ++i) read += store.ReadData("package" + std::to_string(i)).size();
        });
        // A small file rewritten, as the launcher saves its settings: the cost of each write's way to the
        // disk shows here, where the bytes themselves are few.
        const Files::Bytes settings(kSettingsBytes, 's');
        const double settings_ms = bench::MeanMilliseconds([&] { store.WriterData("settings", settings); });
        // For example, 64 MiB written in 320 ms gives 64 / 320 * 1000 = 200 MiB/s.
        bench::Report("vfs_write_mb_s", kMegabytes / write_ms * 1000, "MiB/s");
        bench::Report("vfs_read_mb_s", read / double(1 << 20) / read_ms * 1000, "MiB/s");
        bench::Report("vfs_small_write_ms", settings_ms, "ms");
        // The resets run while the world and the device still exist; both are destroyed at the end
        // of this block.
        engine::LaunchResets::RunAll();
    }
    std::filesystem::remove_all(folder);
}
