#include "engine/core/world.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/root.h"
#include "host/core/frame_hub.h"
#include "host/services/ui/standard_windows.h"
#include "host/services/ui/ui_extension.h"
#include "host/services/ui/ui_layer.h"
#include "host/services/ui/window_manager.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace Tavrin::UI;

/// The launcher's loading screen, as its start shows it.
class Loading : public UIWindow {
public:
    static UIOptions Options() { return {"Resources/Loading.prefab", UIDepth::Middle}; }
};

/// The launcher's windows over its own loading screen, with the game's interface put away.
class LauncherTour : public Tour {
protected:
    void SetUp() override {
        Launch().Step(2);
        Tavrin::FrameHub::instance();
        engine::World& world = engine::World::Current();
        for (int i = 0; i < world.root_count(); ++i) {
            engine::Object& root = world.root(i);
            if (&root != &Tavrin::FrameHub::instance().object()) root.SetActive(false);
        }
        auto loading = WindowManager::instance().GetOrOpen<Loading>();
        UIExtension::Activated(loading.get(), "text");
        UIExtension::SetText(loading.get(), "text", "Check Resource Update...");
        UIExtension::SetText(loading.get(), "ver", "ver 1.0");
        UIExtension::GetComponent<engine::ui::ProgressBar>(loading.get(), "Slider")->SetValue(0.62f);
    }
    void TearDown() override {
        WindowManager::instance().ClearAll();
        UILayer::Reset();
        Tour::TearDown();
    }
};

TEST_F(LauncherTour, Windows) {
    Shot("launcher_loading");
    Windows::MsgBox("Update", "A new version of the game is ready: 12.4 MB. Download it now?", nullptr,
                    nullptr, true, "Download", "Later");
    Shot("launcher_message_box", 0.5f);
    Windows::CloseMsgBox();
    Windows::MsgBox("The resources are up to date. 资源已是最新。");
    Shot("launcher_message_box_one_button", 0.5f);
    Windows::CloseMsgBox();
    Windows::Toast("Download finished: 12 files. 下载完成。");
    Shot("launcher_toast");
    Windows::Wait("请稍等...");
    Shot("launcher_wait");
}

}  // namespace
}  // namespace test
