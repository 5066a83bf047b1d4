#pragma once

#include <chrono>
#include <exception>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/device.h"
#include "engine/io/files.h"
#include "engine/io/zip_archive.h"
#include "host/boot/asset_bundle.h"
#include "host/boot/package_info.h"
#include "host/core/app_config.h"
#include "host/core/client_file.h"
#include "host/core/client_window.h"
#include "host/core/frame_hub.h"
#include "host/core/singleton.h"
#include "localserver/platform_service.h"
#include "localserver/server.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world_test.h"

namespace test {

/// The text of a recorded failure.
inline std::string FailureOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

/// The launcher's windows as a test sees them: what each showed, and the buttons it offered.
class RecordedWindows : public Tavrin::Client::Window::Windows {
public:
    using Callback = Tavrin::Client::Window::Callback;
    struct Box {
        std::string title, text;
        Callback confirm, cancel;
        bool with_cancel = false;
        std::string confirm_label, cancel_label;
    };

    void MsgBox(const std::string& title, const std::string& text, Callback confirm, Callback cancel,
                bool with_cancel, const std::string& confirm_label,
                const std::string& cancel_label) override {
        boxes.push_back(
            {title, text, std::move(confirm), std::move(cancel), with_cancel, confirm_label, cancel_label});
    }
    void CloseMsgBox() override {}
    void Toast(const std::string& text) override { toasts.push_back(text); }
    void Wait(const std::string&, float, Callback) override {}
    void CloseWait() override {}
    void ClearView() override {}

    std::vector<Box> boxes;
    std::vector<std::string> toasts;
};

/// A launcher with a file store of its own and a local server that publishes packages to it.
class BootWorld : public WorldTest {
protected:
    static constexpr const char* kModule = "avatars";

    BootWorld() {
        Tavrin::ResetSingletons();
        Tavrin::FrameHub::instance();
        Tavrin::Client::Window::Install(windows_);
        Tavrin::AppConfig::_instance = nullptr;
        Tavrin::PackageInfo::packages.clear();
        const auto config = Tavrin::AppConfig::instance();
        config->gameOptions.bucket_name = "bucket";
        config->hotfixOptions.AssetsUrl = {{.isOn = true, .address = server_->url() + "assets"}};
    }
    ~BootWorld() override {
        Tavrin::Client::Window::Install(nullptr);
        Tavrin::ResetSingletons();
        Tavrin::AppConfig::_instance = nullptr;
        Tavrin::PackageInfo::packages.clear();
    }

    /// Steps frames, in real time, until the condition holds; false after `limit`.
    template <class Condition>
    bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    int LogCount(const std::string& text) const {
        const std::string log = log_.text();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

    /// A ZIP of the entries, as the package maker makes them.
    std::string Zip(const std::map<std::string, std::string>& entries) {
        const std::string archive = data_.path() + "/zip/" + std::to_string(++zips_) + ".zip";
        std::vector<std::string> sources;
        engine::io::ZipWriter writer(archive.substr(0, archive.size()));
        for (const auto& [path, bytes] : entries) {
            sources.push_back(
                data_.Write("zip/" + std::to_string(zips_) + "/" + std::to_string(sources.size()), bytes));
            writer.AddFile(path, sources.back(), 0);
        }
        writer.Finish();
        return engine::io::ReadFile(archive);
    }

    /// Publishes a package of the entries on the server.
    std::string Publish(const std::string& name, std::uint32_t version,
                        const std::map<std::string, std::string>& entries,
                        const std::string& module = kModule) {
        std::vector<std::string> files;
        for (const auto& [path, bytes] : entries) files.push_back(path);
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
        ASSERT_TRUE(task);
        ASSERT_TRUE(PumpUntil([&] { return task->CheckCompleted(); }, std::chrono::seconds(60)));
    }

    LogCapture log_;
    std::shared_ptr<RecordedWindows> windows_ = std::make_shared<RecordedWindows>();
    TempFolder data_;
    engine::io::Device device_{{.data_dir = data_.path() + "/client"}};
    std::unique_ptr<localserver::Server> server_ =
        std::make_unique<localserver::Server>(localserver::Settings{.data_dir = data_.path() + "/server"});

private:
    int zips_ = 0;
};

}  // namespace test
