/*
 * Captures the launcher's windows: message boxes, progress, a toast, a list, a stick, and the box
 * for a server that cannot be reached. LauncherTour waits for the first box before each of its
 * tests, so they start with that box open and close it themselves. Windows are opened, found and
 * removed by their type through the one shared WindowManager.
 */
#include "engine/ui/grid.h"
#include "engine/ui/progress_bar.h"
#include "host/boot/loading_window.h"
#include "host/services/ui/standard_windows.h"
#include "host/services/ui/touch_object.h"
#include "host/services/ui/ui_extension.h"
#include "host/services/ui/ui_list_view.h"
#include "host/services/ui/window_manager.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace Tavrin::UI;

const std::string kBox = "MsgBox/ani/";

/// A launcher card with a list, as hosted code fills one.
class ListCard : public UIWindow {
public:
    // Static, so that it can be read before a window of this type exists.
    static UIOptions Options() { return {"list", UIDepth::Top, Curve::kOutBack, Curve::kInBack}; }
};

/// An on-screen stick on its own.
class StickPad : public UIWindow {
public:
    static UIOptions Options() { return {"stick", UIDepth::Top}; }
};

/// The launcher's windows on the way into the game, from its first start.
class LauncherTour : public Tour {
protected:
    // Set in the constructor because SetUp already launches the game.
    LauncherTour() { options_.launcher = true; }

    void SetUp() override {
        Launch().Wait(kBox + "btn_entry");
        loading_ = WindowManager::instance().GetUIView<LoadingWindow>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use loading_
        // without checking it.
        ASSERT_TRUE(loading_);
    }

    // The bar is switched on before it is filled. The value is a share of 1, so 0.62 is 62
    // percent.
    void ShowProgress(const std::string& text, float value) {
        UIExtension::Activated(loading_.get(), "Slider");
        UIExtension::SetText(loading_.get(), "text", text);
        loading_->UpdateSliderValue(value);
    }

    // Shared, so the object outlives its removal from the manager half way through the Windows
    // test. Progress set after that would no longer be seen.
    std::shared_ptr<LoadingWindow> loading_;
};

TEST_F(LauncherTour, Windows) {
    Shot("launcher_update_prompt", 0.5f);
    Windows::CloseMsgBox();
    Shot("launcher_checking");
    ShowProgress("Updating resources...", 0.62f);
    Shot("launcher_updating");
    ShowProgress("Loading resources...", 1);
    Windows::MsgBox(Windows::kTitle, "Loading Game Fail", nullptr, nullptr, false, Windows::kEntryLabel,
                    Windows::kCancelLabel);
    Shot("launcher_game_fail", 0.5f);
    Windows::CloseMsgBox();
    // The application's own update is offered before any loading begins: over the first scene alone.
    WindowManager::instance().RemoveUIView<LoadingWindow>(false);
    Windows::MsgBox(Windows::kTitle,
                    "There is an update to the game, please go to the official website to download the new "
                    "installation package",
                    nullptr, nullptr, false, "OK", Windows::kCancelLabel);
    Shot("launcher_application_update", 0.5f);
    Windows::CloseMsgBox();
    Windows::MsgBox(Windows::kTitle, "游戏有更新，请前往官网下载新的安装包", nullptr, nullptr, false, "确定",
                    Windows::kCancelLabel);
    Shot("launcher_application_update_chinese", 0.5f);
    Windows::CloseMsgBox();
    Windows::Toast("读取文件列表失败！");
    Shot("launcher_toast");
    Windows::Wait("Please Waiting...");
    Shot("launcher_wait");
    Windows::CloseWait();
}

TEST_F(LauncherTour, ListAndStick) {
    Windows::CloseMsgBox();
    const auto card = WindowManager::instance().GetOrOpen<ListCard>();
    ASSERT_TRUE(card);
    UIExtension::SetText(card.get(), "title", "Servers");
    const auto list = UIExtension::GetOrAddListView(card.get(), "list", "row");
    const std::pair<std::string, std::string> servers[] = {
        {"Frozen Pond", "Open"}, {"Pine Ridge", "Busy"}, {"Snowy Cabin", "Full"}, {"雪原小屋", "Open"}};
    for (const auto& [name, state] : servers)
        list->AddItem(name, name)->SetText("name", name).SetText("state", state);
    // The rows are laid out once, after all four have been added.
    card->GetChild("rows")->Get<engine::ui::Grid>().Reposition();
    Shot("launcher_list", 0.5f);
    // Counted from 0, so the last of the four rows added is 3.
    EXPECT_EQ(list->IndexOf("雪原小屋"), 3);
    WindowManager::instance().RemoveUIView<ListCard>(false);

    const auto pad = WindowManager::instance().GetOrOpen<StickPad>();
    ASSERT_TRUE(pad);
    auto& stick = pad->GetChild("handle")->Get<TouchObject>();
    stick.BeginDrag();
    // A pull of 150 by 90 is about 175 long, so the x of its direction is 150 / 175, or 0.86, a
    // little over the bound checked below.
    stick.Drag(engine::Vec3(150, 90, 0));
    EXPECT_GT(stick.offset().x, 0.8f) << "the stick points up and to the right";
    Shot("launcher_stick", 0.2f);
}

/// The first box, over the launcher's first scene, when the server cannot be reached.
class LauncherFirstBoxTour : public Tour {
protected:
    // Built on Tour and not on LauncherTour, whose SetUp would wait for the first box and so miss
    // the splash. The server address is on this machine, at a port where no answer is expected, so
    // the version check fails without any outside network.
    LauncherFirstBoxTour() {
        options_.launcher = true;
        options_.server_url = "http://127.0.0.1:9/";
    }
};

TEST_F(LauncherFirstBoxTour, VersionCheckFailed) {
    Launch().Wait("splash/logo");
    Shot("launcher_splash", 1);
    // The splash comes first and the box after it, so both waits are needed before the text is
    // read.
    game().WaitGone("splash");
    game().Wait(kBox + "btn_entry");
    // Compared whole, with the space it starts with.
    EXPECT_EQ(game().Text(kBox + "info"), " Version check failed. Please try again!");
    Shot("launcher_version_failed", 0.5f);
}

}  // namespace
}  // namespace test
