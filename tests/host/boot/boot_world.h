/*
 * Sets up a launcher and a local server side by side in one temporary folder, so that tests can
 * publish packages and load them over real requests. Publishing zips the entries and registers the
 * archive with the server; the launcher's settings point at that server's address. Tasks move on
 * only while the test pumps frames, which Finish does until the task is complete. The order of the
 * members matters both when they are built and when they go.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/launch_resets.h"
#include "engine/io/device.h"
#include "engine/io/files.h"
#include "engine/io/zip_archive.h"
#include "host/boot/asset_bundle.h"
#include "host/core/app_config.h"
#include "host/core/client_file.h"
#include "host/core/client_window.h"
#include "host/core/package_info.h"
#include "localserver/platform_service.h"
#include "localserver/server.h"
#include "tests/host/support/host_world.h"
#include "tests/support/temp_folder.h"

namespace test {

/// A launcher with a file store of its own and a local server that publishes packages to it.
class BootWorld : public HostWorld {
protected:
    static constexpr const char* kModule = "avatars";

    // The members are built before this body runs, so the server's address is already known when
    // the settings take it.
    BootWorld() {
        Tavrin::Client::Window::Install(windows_);
        const auto config = Tavrin::AppConfig::instance();
        config->gameOptions.bucket_name = "bucket";
        config->hotfixOptions.AssetsUrl = {{.isOn = true, .address = server_->url() + "assets"}};
    }
    ~BootWorld() override {
        Tavrin::Client::Window::Install(nullptr);
        // Before the server and the device go.
        engine::LaunchResets::RunAll();
    }

    /// A ZIP of the entries, as the package maker makes them.
    std::string Zip(const std::map<std::string, std::string>& entries) {
        // The running number gives each archive a name and a source folder of its own, so a second
        // package does not overwrite the files of the first.
        const std::string archive = data_.path() + "/zip/" + std::to_string(++zips_) + ".zip";
        std::vector<std::string> sources;
        engine::io::ZipWriter writer(archive.substr(0, archive.size()));
        for (const auto& [path, bytes] : entries) {
            // Sources are named by their index, not by the entry's path, so an entry may have a
            // path that would be awkward on the disk. The path is used only inside the archive.
            sources.push_back(
                data_.Write("zip/" + std::to_string(zips_) + "/" + std::to_string(sources.size()), bytes));
            writer.AddFile(path, sources.back(), 0);
        }
        // The archive is complete only after Finish, which must come before the file is read back.
        writer.Finish();
        return engine::io::ReadFile(archive);
    }

    /// Publishes a package of the entries on the server.
    std::string Publish(const std::string& name, std::uint32_t version,
                        const std::map<std::string, std::string>& entries,
                        const std::string& module = kModule) {
        std::vector<std::string> files;
        for (const auto& [path, bytes] : entries) files.push_back(path);
        // The bytes are also returned to the caller, so that a test can compute their checksum,
        // damage them or store them under another name.
        std::string bytes = Zip(entries);
        localserver::PublishPackage(server_->settings(), {module, name, version, bytes, files});
        return bytes;
    }

    std::string Stored(const std::string& name) {
        const auto bytes = Tavrin::Client::File::ReadData(name);
        return {bytes.begin(), bytes.end()};
    }

    template <class Task>
    void Finish(const std::shared_ptr<Task>& task) {
        // A failed ASSERT leaves only this function. The calling test goes on, so it must still
        // check the result before using it.
        ASSERT_TRUE(task);
        ASSERT_TRUE(PumpUntil([&] { return task->CheckCompleted(); }, std::chrono::seconds(60)));
    }

    std::shared_ptr<RecordedWindows> windows_ = std::make_shared<RecordedWindows>();
    // Declared before the device and the server, whose folders lie inside it: it is built first
    // and destroyed last. The two use separate subfolders, so a file in the launcher's store is
    // not the server's copy.
    TempFolder data_;
    engine::io::Device device_{{.data_dir = data_.path() + "/client"}};
    std::unique_ptr<localserver::Server> server_ =
        std::make_unique<localserver::Server>(localserver::Settings{.data_dir = data_.path() + "/server"});

private:
    int zips_ = 0;
};

}  // namespace test
