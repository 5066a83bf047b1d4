/*
 * Makes one task of each kind in a table, ends the world before a frame has run, and checks
 * through weak pointers that the tasks are gone. A task whose stored step holds the task itself
 * would form a cycle of shared pointers and stay alive, which the last loop reports by kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/launch_resets.h"
#include "engine/core/world.h"
#include "host/boot/check_update_runnable.h"
#include "host/boot/loading_manager.h"
#include "host/boot/resource_loader.h"
#include "host/boot/scene_load_runnable.h"
#include "host/core/frame_hub.h"
#include "host/services/ui/standard_windows.h"
#include "host/services/ui/window_manager.h"
#include "host/services/web/file_download.h"
#include "host/services/web/web_service.h"
#include "tests/support/world_test.h"

namespace Tavrin::Execute {
namespace {

/// Nothing listens here, and nothing is fetched: the program ends before the tasks start.
const std::string kNowhere = "http://127.0.0.1:1/";

/// A launcher whose world the test ends, as the program ends, with its tasks still waiting to start.
class UnstartedTasksTest : public test::CountedFailuresTest {
protected:
    UnstartedTasksTest() { FrameHub::instance(); }
    ~UnstartedTasksTest() override {
        // Resetting an empty optional does nothing, so this also holds after a test body that has
        // already ended the world.
        world_.reset();
        engine::LaunchResets::RunAll();
    }

    // Built in place before the constructor body runs, so a world exists when FrameHub::instance()
    // is called; the optional lets a test end it early.
    std::optional<engine::World> world_{std::in_place};
};

TEST_F(UnstartedTasksTest, TasksWhoseStepIsHandedTheTaskAreFreedIfTheyNeverStart) {
    Resource::ResourceLoader loader;
    const std::pair<const char*, std::function<std::shared_ptr<IRunning>()>> kinds[] = {
        {"asset bytes", [] { return Web::WebService::DownloadAssetBytes(kNowhere + "bytes"); }},
        {"text exchange", [] { return Web::WebService::Get(kNowhere + "text", ""); }},
        {"file downloads",
         [] {
             auto package = std::make_shared<PackageInfo>();
             package->name = kNowhere + "file.zip";
             return Web::MultiFileDownload::Create(std::vector{package});
         }},
        {"update check", [] { return Resource::CheckUpdateRunnable::Create("avatars"); }},
        {"scene load", [] { return Resource::SceneLoadRunnable::Create("nowhere"); }},
        {"picture", [&loader] { return loader.LoadTextureAsync("Assets/UI/nowhere.png"); }},
        {"bundle load", [] { return Resource::LoadingBundleRunnable::Create("nowhere", {}); }},
        {"window", [] { return UI::WindowManager::instance().GetOrOpenAsync<UI::Toast>(); }},
    };
    std::vector<std::pair<const char*, std::weak_ptr<IRunning>>> made;
    // The shared pointer from make() dies with this statement; a strong one kept in the list would
    // itself hold the task and fail the check.
    for (const auto& [kind, make] : kinds) made.emplace_back(kind, make());
    world_.reset();
    engine::LaunchResets::RunAll();
    // The loader is still in scope here, so the picture task must be freed while its loader lives.
    for (const auto& [kind, task] : made) EXPECT_TRUE(task.expired()) << kind;
}

}  // namespace
}  // namespace Tavrin::Execute
