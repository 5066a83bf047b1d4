/*
 * Tests the window system from opening by class down to the pictures and rows inside a window.
 * Windows are opened through the WindowManager singleton, directly, as tasks or by the Windows
 * helpers and the Client::Window facade, and land on a canvas chosen by their depth. The tests
 * then press buttons through the children's listeners and step the world, since animations,
 * time-outs and asynchronous loads advance with its frames. Manager, loader and facade are shared
 * by the whole process, so whatever a test opens or installs has to be taken down again.
 */
#include <gmock/gmock.h>

#include "engine/core/data.h"
#include "engine/core/screen.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/desktop/platform.h"
#include "engine/scene/camera.h"
#include "engine/scene/components.h"
#include "engine/ui/label.h"
#include "engine/ui/listener.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget.h"
#include "host/core/asset_loader.h"
#include "host/core/client_game.h"
#include "host/core/client_running.h"
#include "host/core/client_window.h"
#include "host/core/runnable.h"
#include "host/services/ui/client_window_views.h"
#include "host/services/ui/standard_windows.h"
#include "host/services/ui/ui_bind_data.h"
#include "host/services/ui/ui_extension.h"
#include "host/services/ui/ui_layer.h"
#include "host/services/ui/ui_list_view.h"
#include "host/services/ui/window_layer.h"
#include "host/services/ui/window_manager.h"
#include "tests/host/support/host_world.h"

namespace Tavrin::UI {
namespace {

using engine::Vec3;

/// A window that pops open and shut, on a template of the tests.
class Popping : public UIWindow {
public:
    // It shares the message box's template but is a class of its own, and windows are kept by
    // class, so it never meets a real MsgBox.
    static UIOptions Options() { return {"Resources/MsgBox", UIDepth::Top, Curve::kOutBack, Curve::kInBack}; }
    void Awake(const Parameters& parameters) override {
        UIWindow::Awake(parameters);
        ++awakened;
    }
    void Disable() override {
        UIWindow::Disable();
        ++disabled;
    }
    // Counts openings, those from the cache included: a window opened, cached and opened again
    // stands at 2.
    int awakened = 0;
    int disabled = 0;
};

class Missing : public UIWindow {
public:
    static UIOptions Options() { return {"Resources/NoSuchWindow", UIDepth::Low}; }
};

// It declares no Options, which makes opening it throw instead of returning null as a missing
// template does.
class Unmarked : public UIWindow {};

/// The loading screen behind everything else.
class Behind : public UIWindow {
public:
    // The same template as Progress, so in a comparison of the two the depth is all that differs.
    static UIOptions Options() { return {"Resources/Loading", UIDepth::Low}; }
};

/// The launcher's loading screen, for its slider.
class Progress : public UIWindow {
public:
    static UIOptions Options() { return {"Resources/Loading", UIDepth::Middle}; }
};

/// Stands in for the launcher's resources: one picture of each kind.
struct Pictures : AssetLoader {
    static constexpr const char* kPhoto = "Assets/UI/photo.png";
    static constexpr const char* kBadge = "Assets/UI/badge.svg";

    std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string&) override { return nullptr; }
    engine::Ref<engine::Object> LoadSceneObject(const std::string&) override { return nullptr; }
    std::shared_ptr<const engine::Image> LoadTexture(const std::string& path) override {
        return path == kPhoto ? photo : nullptr;
    }
    const engine::ui::SpriteArt* LoadSprite(const std::string& path) override {
        return path == kBadge ? &badge : nullptr;
    }
    // The slow path gets a task that ends later; the other paths get one that already holds its
    // result, null for an unknown path.
    std::shared_ptr<TextureTask> LoadTextureAsync(const std::string& path) override {
        if (path == kSlowPhoto) return Slowly<TextureTask>(slow_photo);
        return Client::Running::FromResult(LoadTexture(path));
    }
    std::shared_ptr<SpriteTask> LoadSpriteAsync(const std::string& path) override {
        if (path == kSlowBadge) return Slowly<SpriteTask>(&slow_badge);
        if (path == "broken.svg")
            return Client::Running::FromException<const engine::ui::SpriteArt*>(
                std::make_exception_ptr(std::runtime_error("damaged picture")));
        return Client::Running::FromResult(LoadSprite(path));
    }

    /// A load that takes a fifth of a second, as one from a package not yet read does.
    template <class Task, class Picture>
    std::shared_ptr<Task> Slowly(Picture picture) {
        // The counter gives each request its own key, "slow picture 1", then "slow picture 2", so
        // that two requests for one path do not share a task and each ends on its own.
        std::shared_ptr<Task> task;
        Client::Running::TryGetOrCreate("slow picture " + std::to_string(++slow_asked), task);
        // The lambda takes a plain pointer and does not own the task, which others must therefore
        // keep alive until EndSlowly has set its result.
        task->Execute([this, task = task.get(), picture] { return EndSlowly(task, picture, &slow_ended); });
        return task;
    }
    // A static function with everything passed by value: the coroutine's frame holds its own
    // copies, so nothing captured by the starting lambda is needed once the wait has begun.
    template <class Task, class Picture>
    static engine::Routine EndSlowly(Task* task, Picture picture, int* ended) {
        co_await engine::Seconds(0.2f);
        task->SetResult(picture);
        // Raised after the result is set, so a test that sees the count knows that the result is
        // there. Whoever waits for the task may still need some frames to act on it.
        ++*ended;
    }

    static constexpr const char* kSlowPhoto = "Assets/UI/slow.png";
    static constexpr const char* kSlowBadge = "Assets/UI/slow.svg";

    std::shared_ptr<const engine::Image> photo = std::make_shared<const engine::Image>(2, 2);
    engine::ui::SpriteArt badge{"badge", "<svg/>", {10, 10}, {}};
    // As large as the quick photo but another object; the tests compare pointers to tell which one
    // is shown.
    std::shared_ptr<const engine::Image> slow_photo = std::make_shared<const engine::Image>(2, 2);
    engine::ui::SpriteArt slow_badge{"slow badge", "<svg/>", {10, 10}, {}};
    int slow_asked = 0;
    int slow_ended = 0;
};

class WindowsTest : public test::HostWorld {
protected:
    // A 1920 by 1080 screen gives the canvases a scale of 1, which the sizes and positions in the
    // tests build on.
    WindowsTest() { engine::Screen::Resize(1920, 1080); }
    // The manager is a singleton: windows left open or cached would turn up in the next test,
    // where an opening would return the old one.
    ~WindowsTest() override { WindowManager::instance().ClearAll(); }

    // Both the child and its label must exist, as neither lookup is checked for null.
    static std::string TextOf(UIWindow& window, const std::string& child) {
        return window.GetChild(child)->GetComponent<engine::ui::Label>()->text();
    }
    static void Click(UIWindow& window, const std::string& child) {
        engine::ui::Listener::Of(*window.GetChild(child)).OnClick();
    }
    // The division is cut to whole frames and one frame is added, so at least the time asked for
    // passes. Time limits in the tests need a margin of a frame or more.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / kFrame) + 1); }

    WindowManager& manager_ = WindowManager::instance();
};

TEST_F(WindowsTest, OpensOneWindowPerClassOnTheCanvasOfItsDepth) {
    const auto box = manager_.GetOrOpen<MsgBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->name(), "Resources/MsgBox.prefab");
    EXPECT_EQ(manager_.GetOrOpen<MsgBox>(), box);
    EXPECT_EQ(LogCount("already exsit window"), 1);
    const auto toast = manager_.GetOrOpen<Toast>();
    const auto canvas_of = [](UIWindow& window) { return window.gameObject()->parent(); };
    EXPECT_EQ(canvas_of(*box)->name(), "Canvas");
    EXPECT_EQ(canvas_of(*box)->GetComponent<engine::ui::Panel>()->depth(), 998);
    EXPECT_EQ(canvas_of(*toast)->GetComponent<engine::ui::Panel>()->depth(), 999);
    EXPECT_NE(canvas_of(*box), canvas_of(*toast));

    // The reference resolution fits the screen whole: a 4:3 screen is narrower than it.
    EXPECT_FLOAT_EQ(canvas_of(*box)->local_scale().x, 1);
    // The scale is relative to a 16:9 picture at full screen height. At a height of 768 that
    // picture would be 1365.3 wide; the screen has 1024, and 1024 / 1365.3 = 0.75. On the 2400 by
    // 1080 screen below, the height is the limit and the scale stays 1.
    engine::Screen::Resize(1024, 768);
    Step();
    EXPECT_FLOAT_EQ(canvas_of(*box)->local_scale().x, 0.75f);
    engine::Screen::Resize(2400, 1080);
    Step();
    EXPECT_FLOAT_EQ(canvas_of(*box)->local_scale().x, 1);

    EXPECT_EQ(manager_.GetOrOpen<Missing>(), nullptr);
    EXPECT_EQ(LogCount("[ERROR] Load Window Prefab Failurefuly:Resources/NoSuchWindow.prefab"), 1);
    // The failed opening leaves no entry behind, so a later call would try the load again rather
    // than find a null window.
    EXPECT_EQ(manager_.GetUIView<Missing>(), nullptr);
    EXPECT_THAT([&] { manager_.GetOrOpen<Unmarked>(); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::HasSubstr("Not find UIOptions Attribute with the ")));
}

TEST_F(WindowsTest, TheCanvasesAreDrawnOverTwoCamerasOfTheHostsStackKeptWithTheEventSystemAcrossScenes) {
    ASSERT_TRUE(manager_.camera && manager_.topCamera);
    EXPECT_EQ(manager_.camera->object().name(), "UI_Background");
    EXPECT_EQ(manager_.topCamera->object().name(), "UI_Camera");
    // Index 0 and 999 put one camera at each end of the stack, leaving room between them for the
    // cameras of the game.
    const auto& stack = WorldManager::instance().sortDatas;
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].index, 0);
    EXPECT_EQ(stack[0].camera, manager_.camera);
    EXPECT_EQ(stack[1].index, 999);
    EXPECT_EQ(stack[1].camera, manager_.topCamera);
    for (const auto& camera : {manager_.camera, manager_.topCamera}) {
        EXPECT_EQ(camera->layers, engine::MaskOf(engine::Layer::kUi));
        EXPECT_TRUE(camera->overlay);
        EXPECT_TRUE(camera->object().kept_across_scenes());
    }
    const auto events = engine::World::Current().FindByName("EventSystem");
    ASSERT_TRUE(events);
    EXPECT_TRUE(events->kept_across_scenes());

    const auto canvas_of = [](UIWindow& window) { return window.gameObject()->parent(); };
    // The lowest depth goes to the background camera, the message box to the top one. That choice
    // is what lets a window stand behind the game's scene.
    const auto low = manager_.GetOrOpen<Behind>();
    const auto box = manager_.GetOrOpen<MsgBox>();
    EXPECT_EQ(canvas_of(*low)->GetComponent<engine::ui::Root>()->camera, manager_.camera);
    EXPECT_EQ(canvas_of(*box)->GetComponent<engine::ui::Root>()->camera, manager_.topCamera);
    EXPECT_EQ(canvas_of(*box)->layer(), engine::Layer::kUi);
}

TEST_F(WindowsTest, AStretchedWindowFillsItsCanvasWhateverItsTemplateLeftAroundIt) {
    UIWindow window;
    // The template is given an offset of (30, 40) and four unequal margins, so that any of them
    // surviving the move to the canvas would show in the position or the size below.
    window.set_gameObject(&engine::Templates::Instantiate(
        engine::Data::Parse(
            R"({"position": [30, 40], "Widget": {}, "Anchor": {"of": "parent", "stretch": "both", "margin": [10, 20, 30, 40]}})",
            "framed"),
        "framed"));
    // Puts the window on a canvas without the manager, which has no record of it.
    UILayer::To(window, 5);
    Step();
    const auto& canvas = *window.gameObject()->parent();
    EXPECT_EQ(window.gameObject()->local_position(), Vec3(0));
    EXPECT_EQ(window.gameObject()->GetComponent<engine::ui::Widget>()->size(),
              canvas.GetComponent<engine::ui::Widget>()->size());
}

/// The launcher's windows over a scene that a world's camera shows.
class WindowDepthTest : public WindowsTest {
protected:
    WindowDepthTest() {
        // Comes before the template below, which names a MeshRenderer and can be built only once
        // that component is known.
        engine::RegisterSceneComponents();
        engine::Object& eye = engine::Object::Create("world camera");
        eye.SetLocalPosition({0, 0, -10});
        // Without this the camera would not be part of the host's stack, and there would be no
        // order between the scene and the window cameras to test.
        Client::Game::AddGlobalCamera(CameraSort::GameWorld, &eye.AddComponent<engine::Camera>());
        engine::Templates::Instantiate(
            engine::Data::Parse(
                R"({"MeshRenderer": {"mesh": {"shape": "box", "size": [40, 40, 1], "color": "#FF0000", "glow": 1}}})",
                "wall"),
            "wall");
    }
    // Reads one pixel at half the height but an eighth of the width: (40, 90) in the 320 by 180
    // picture. The wall is pure red there, so the red channel tells whether the scene or the
    // window is in front.
    engine::Pixel Middle() {
        const engine::Image shown = platform_.Capture();
        return shown.at(shown.width / 8, shown.height / 2);
    }

    // As a member it is set up after the base fixtures and before the constructor's body, and it
    // is gone before the base destructor clears the windows.
    engine::desktop::Platform platform_{{.width = 320, .height = 180, .off_screen = true}};
};

TEST_F(WindowDepthTest, AWindowAtDepthZeroStandsBehindTheSceneAndOneAboveInFrontOfIt) {
    manager_.GetOrOpen<Behind>();
    Step();
    EXPECT_EQ(Middle().r, 255) << "the scene in front";
    // The first window has to go, so that the second picture is decided by the window in front
    // alone.
    manager_.ClearAll();
    manager_.GetOrOpen<Progress>();
    Step();
    EXPECT_LT(Middle().r, 128) << "the window in front";
}

TEST_F(WindowsTest, AnimatesOpenAndShutAndCachesOrDisposes) {
    const auto window = manager_.GetOrOpen<Popping>();
    const auto root = window->GetChild("root");
    EXPECT_EQ(root, nullptr) << "the message box template has no such child";

    // With true the window is kept for reuse: it is disabled and hidden, no longer found as a
    // view, but its object lives on. With false, further down, it is disposed of.
    manager_.RemoveUIView<Popping>(true);
    EXPECT_EQ(manager_.GetUIView<Popping>(), nullptr);
    EXPECT_EQ(window->disabled, 1);
    EXPECT_FALSE(window->gameObject()->active());
    EXPECT_EQ(manager_.GetOrOpen<Popping>(), window) << "taken from the cache";
    EXPECT_EQ(window->awakened, 2);
    EXPECT_TRUE(window->gameObject()->active());

    manager_.RemoveUIView<Popping>(false);
    // The disposal is looked at after a frame, not straight after the call.
    Step();
    EXPECT_FALSE(window->gameObject()) << "disposed";
    // The variable still holds the disposed window, so its address cannot be given to the new one
    // and the comparison means something.
    EXPECT_NE(manager_.GetOrOpen<Popping>(), window);
    manager_.RemoveUIView<Toast>(false);  // Not open: nothing happens.
    manager_.ClearAll();
    EXPECT_EQ(manager_.GetUIView<Popping>(), nullptr);
}

TEST_F(WindowsTest, TaskOpensShareOneLoadAndShowTheWaitingOverlayMeanwhile) {
    // Two requests before the load has ended get the same task, so the template is loaded once and
    // one window is made.
    const auto first = manager_.GetOrOpenAsync<Toast>();
    const auto second = manager_.GetOrOpenAsync<Toast>();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(manager_.GetUIView<Wait>()) << "the overlay is up while the template loads";
    ASSERT_TRUE(PumpUntil([&] { return first->state() == Execute::RunState::Completed; }));
    const std::shared_ptr<Toast> toast = first->result();  // the window as its own class
    EXPECT_EQ(toast, manager_.GetUIView<Toast>());
    // The overload that takes the class as a value finds the window already open, and its task has
    // a result at once.
    EXPECT_EQ(manager_.GetOrOpenAsync(WindowType::Of<Toast>())->result(), toast);
    EXPECT_FALSE(manager_.GetUIView<Wait>());
    const auto again = manager_.GetOrOpenAsync<Toast>();
    ASSERT_TRUE(PumpUntil([&] { return again->state() == Execute::RunState::Completed; }));
    EXPECT_EQ(again->result(), first->result());
    // Asking by task for an open window is no mistake worth a line, unlike the second GetOrOpen of
    // the synchronous path.
    EXPECT_EQ(LogCount("already exsit window"), 0);

    const auto missing = manager_.GetOrOpenAsync<Missing>();
    // A failed load completes its task too, with the exception inside. The waiting code needs no
    // other end to look for, and the overlay is taken down as after a success.
    ASSERT_TRUE(PumpUntil([&] { return missing->state() == Execute::RunState::Completed; }));
    EXPECT_TRUE(missing->exception());
    EXPECT_EQ(LogCount("加载[Resources/NoSuchWindow.prefab]失败"), 1);
    EXPECT_FALSE(manager_.GetUIView<Wait>());
}

TEST_F(WindowsTest, AWindowClosedJustAfterItsTaskOpenedItOpensAgainAsATask) {
    const auto first = manager_.GetOrOpenAsync<Toast>();
    ASSERT_TRUE(PumpUntil([&] { return first->state() == Execute::RunState::Completed; }));
    // Held on purpose: while the old window is referenced, the new one cannot be created at its
    // address, which the comparison of plain pointers relies on.
    const auto closed = first->result();
    Windows::CloseToast();
    const auto again = manager_.GetOrOpenAsync<Toast>();
    ASSERT_TRUE(PumpUntil([&] { return again->state() == Execute::RunState::Completed; }));
    EXPECT_NE(again->result().get(), closed.get()) << "not the finished task of the closed window";
    EXPECT_EQ(again->result().get(), manager_.GetUIView<Toast>().get());
}

TEST_F(WindowsTest, TheMessageBoxFillsItsButtonsAndClosesAfterItsAnimation) {
    Windows::MsgBox("Nothing to update.");
    const auto box = manager_.GetUIView<MsgBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(*box, "title"), "Tips");
    EXPECT_EQ(TextOf(*box, "info"), "Nothing to update.");
    EXPECT_EQ(TextOf(*box, "be_text"), "Entry");
    // A single button stands in the middle, at x 0; with a cancel button the two move apart to 250
    // and -250.
    EXPECT_EQ(box->GetChild("btn_entry")->local_position(), Vec3(0, -187, 0));
    EXPECT_FALSE(box->GetChild("btn_cancel")->active());
    // Long enough for the opening animation to bring the box to its full scale.
    Seconds(0.3f);
    EXPECT_EQ(box->GetChild("ani")->local_scale(), Vec3(1));
    Click(*box, "btn_entry");
    Step();
    EXPECT_TRUE(manager_.GetUIView<MsgBox>()) << "still closing";
    // The view goes once the closing animation has ended, so the check before this wait still
    // finds it and the one after does not.
    Seconds(0.35f);
    EXPECT_FALSE(manager_.GetUIView<MsgBox>());

    std::vector<std::string> outcomes;
    const auto both = [&] {
        Windows::MsgBox(
            "Update", "Download 3 MB?", [&] { outcomes.push_back("ok"); },
            [&] { outcomes.push_back("cancel"); }, true, "Yes", "No");
        return manager_.GetUIView<MsgBox>();
    };
    auto choice = both();
    EXPECT_EQ(choice->GetChild("btn_entry")->local_position(), Vec3(250, -187, 0));
    EXPECT_EQ(choice->GetChild("btn_cancel")->local_position(), Vec3(-250, -187, 0));
    EXPECT_TRUE(choice->GetChild("btn_cancel")->active());
    // Filled again without a cancel button: the one shown stays.
    Windows::MsgBox(
        "Again", "Shown twice", [&] { outcomes.push_back("second ok"); }, nullptr, false, "OK", "No");
    EXPECT_TRUE(choice->GetChild("btn_cancel")->active());
    EXPECT_EQ(TextOf(*choice, "title"), "Again");
    // The refill replaced the callbacks, so this press records "second ok" and the first "ok" is
    // never heard.
    Click(*choice, "btn_entry");
    Seconds(0.35f);
    choice = both();
    // The close button answers as the cancel button does, which adds "cancel" to the outcomes.
    Click(*choice, "btn_close");
    Seconds(0.35f);
    EXPECT_THAT(outcomes, testing::ElementsAre("second ok", "cancel"));
}

TEST_F(WindowsTest, AMessageBoxWhoseCallbackFailsStillCloses) {
    Windows::MsgBox(
        "Shop", "Spend 100 gems?", [] { throw std::runtime_error("the purchase failed"); }, nullptr, false,
        "Buy", "No");
    const auto box = manager_.GetUIView<MsgBox>();
    Seconds(0.3f);
    Click(*box, "btn_entry");
    Seconds(0.35f);
    // Tells the fixture that the one exception of this test was raised on purpose.
    expected_exceptions_ = 1;
    EXPECT_EQ(LogCount("the purchase failed"), 1) << "the failure is not swallowed";
    EXPECT_FALSE(manager_.GetUIView<MsgBox>()) << "an invisible box would take every later message";
}

TEST_F(WindowsTest, AMessageShownWhileTheBoxClosesIsShownAndAnswered) {
    std::vector<std::string> answers;
    // The message that must survive. It is shown either from inside the first box's callback or
    // from outside while that box is shrinking.
    const auto retry = [&] {
        Windows::MsgBox(
            "Update", "Retry the download?", [&] { answers.push_back("retry"); }, nullptr, false, "Retry",
            "Quit");
    };
    // The closing of the old message and the showing of the new one meet in three orders: the
    // callback shows the new one, the callback closes the box first and then shows it, or the new
    // one arrives before a callback that closes the box. In none of them may the late close take
    // the new message away.
    const struct {
        const char* shown;
        std::function<void()> first_ok;
        bool during_animation;
    } cases[] = {
        {"by the callback of the button pressed", retry, false},
        {"by that callback once it has closed the box", [&] { Windows::CloseMsgBox(), retry(); }, false},
        {"as the box shrinks, before a callback that closes it", [] { Windows::CloseMsgBox(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        answers.clear();
        Windows::MsgBox("Tips", "The download failed.", c.first_ok, nullptr, false, "Entry", "Cancel");
        Seconds(0.3f);
        Click(*manager_.GetUIView<MsgBox>(), "btn_entry");
        // A few frames into the closing animation: the press has been taken, but the box is not
        // yet gone.
        Step(4);
        if (c.during_animation) retry();
        Seconds(0.35f);
        const auto box = manager_.GetUIView<MsgBox>();
        // A failure is noted and the loop goes on, so that one broken order does not hide the
        // result of the others.
        if (!box) {
            ADD_FAILURE() << "the player never sees the retry";
            continue;
        }
        EXPECT_EQ(TextOf(*box, "info"), "Retry the download?");
        // A second wait, past the end of the first closing, shows that the box has grown back to
        // full scale and that no leftover close ends it.
        Seconds(0.35f);
        EXPECT_EQ(box->GetChild("ani")->local_scale(), Vec3(1));
        Click(*box, "btn_entry");
        Seconds(0.35f);
        EXPECT_THAT(answers, testing::ElementsAre("retry"));
        EXPECT_FALSE(manager_.GetUIView<MsgBox>());
    }
}

TEST_F(WindowsTest, AButtonPressedAgainWhileTheBoxShrinksAnswersOnce) {
    std::vector<std::string> answers;
    // The callback shows the next message in the same box, which therefore stays open.
    Windows::MsgBox(
        "Update", "The download failed.",
        [&] {
            answers.push_back("retry");
            Windows::MsgBox("Update is under way.");
        },
        [&] { answers.push_back("quit"); }, true, "Retry", "Quit");
    const auto box = manager_.GetUIView<MsgBox>();
    Seconds(0.3f);
    // Three presses within a few frames of one closing. The first decides the answer; a repeat of
    // it and a press of the close button must add neither a second "retry" nor a "quit".
    Click(*box, "btn_entry");
    Step();
    Click(*box, "btn_entry");
    Step();
    Click(*box, "btn_close");
    // Covers the shrinking of the old message and the growing of the next one, hence twice the
    // usual wait.
    Seconds(0.7f);
    EXPECT_THAT(answers, testing::ElementsAre("retry"));
    // The same window object as before: the new message was filled into it instead of opening
    // another.
    ASSERT_EQ(manager_.GetUIView<MsgBox>(), box);
    EXPECT_EQ(TextOf(*box, "info"), "Update is under way.");
    EXPECT_EQ(box->GetChild("ani")->local_scale(), Vec3(1));
}

TEST_F(WindowsTest, TheFacadeReachesTheStandardWindowsOnceInstalled) {
    // Connects the facade to the window classes of this module; its calls below reach the same
    // manager as the direct ones.
    InstallWindowLayer();
    Client::Window::MsgBox("From the facade");
    const auto box = manager_.GetUIView<MsgBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(*box, "title"), "Tips");
    Click(*box, "btn_entry");
    Seconds(0.35f);
    EXPECT_FALSE(manager_.GetUIView<MsgBox>()) << "its one button closes it";
    Client::Window::Wait("Please wait");
    EXPECT_TRUE(manager_.GetUIView<Wait>());
    Client::Window::CloseWait();
    EXPECT_FALSE(manager_.GetUIView<Wait>());

    EXPECT_EQ(Client::Window::GetView<Wait>(), nullptr);
    const auto wait = Client::Window::GetOrOpen<Wait>();
    ASSERT_TRUE(wait);
    EXPECT_EQ(Client::Window::GetView<Wait>(), wait);
    Client::Window::CloseView<Wait>();
    Seconds(0.35f);
    // The held pointer keeps the old overlay's address taken, so a different pointer proves a new
    // window.
    EXPECT_NE(Client::Window::GetOrOpen<Wait>(), wait) << "disposed, not cached";
    // The facade's layer is shared by the process, so it is taken out again for the tests that
    // follow.
    Client::Window::Install(nullptr);
}

TEST_F(WindowsTest, AToastLastsFourSecondsFromItsFirstOpening) {
    Windows::Toast("Saved");
    Seconds(2);
    Windows::Toast("Saved again");
    EXPECT_EQ(TextOf(*manager_.GetUIView<Toast>(), "Text"), "Saved again");
    // 2 s and 2.1 s make 4.1 s since the first opening, just over the limit. Had the second text
    // restarted the clock, the toast would stay until about 6 s.
    Seconds(2.1f);
    EXPECT_FALSE(manager_.GetUIView<Toast>()) << "the new text does not extend it";
}

TEST_F(WindowsTest, TheWaitingOverlayKeepsItsEarliestTimeOut) {
    int first = 0, second = 0;
    Windows::Wait("Loading");
    Seconds(3);
    EXPECT_TRUE(manager_.GetUIView<Wait>()) << "no time-out, no end";
    // Counted from here, this time-out is due at 2 s and the next one, asked for at 1 s with 3 s
    // to run, at 4 s. At 2.1 s the overlay must be gone and the first action have run once.
    Windows::Wait("Checking", 2, [&] { ++first; });
    Seconds(1);
    Windows::Wait("Still checking", 3, [&] { ++second; });
    Seconds(1.1f);
    EXPECT_FALSE(manager_.GetUIView<Wait>());
    EXPECT_EQ(first, 1);
    // Moves on to 5.1 s, well past the 4 s at which the second action would have run.
    Seconds(3);
    EXPECT_EQ(second, 0) << "the close stopped the later time-out";

    Windows::Wait("Checking", 1, [&] { ++first; });
    // Closing by hand drops the pending time-out along with its action, so the count stays at 1.
    Windows::CloseWait();
    Seconds(1.5f);
    EXPECT_EQ(first, 1) << "closed before its time-out";

    Windows::Wait("Checking", 1, [] { throw std::runtime_error("the check failed"); });
    Seconds(1.1f);
    expected_exceptions_ = 1;
    EXPECT_EQ(LogCount("the check failed"), 1);
    EXPECT_FALSE(manager_.GetUIView<Wait>()) << "a failing action still ends the wait";
}

TEST_F(WindowsTest, ExtensionsReachChildrenByNameOnce) {
    const auto box = manager_.GetOrOpen<MsgBox>();
    // Setting on a null window throws, while a plain lookup on one returns null. A child that does
    // not exist is no error either way: the call does nothing and returns the window, so that
    // calls can be chained.
    EXPECT_THROW(UIExtension::SetText(nullptr, "title", "x"), ArgumentNullException);
    EXPECT_EQ(UIExtension::GetComponent<engine::ui::Label>(nullptr, "title"), nullptr);
    EXPECT_EQ(&UIExtension::SetText(box.get(), "no such child", "x"), box.get());
    UIExtension::SetText(box.get(), "title", 42);
    EXPECT_EQ(TextOf(*box, "title"), "42") << "any value shows as its text";
    // An empty value is refused before the label is touched, so the old text stays.
    EXPECT_THROW(UIExtension::SetText(box.get(), "title", Value()), ArgumentNullException);
    EXPECT_EQ(TextOf(*box, "title"), "42");

    int calls = 0;
    // The amounts tell the cases apart: 10 is the new binding alone, 1 would be the old one and 11
    // both.
    UIExtension::OnClick(box.get(), "btn_entry", [&] { calls += 1; });
    UIExtension::OnClick(box.get(), "btn_entry", [&] { calls += 10; });
    Click(*box, "btn_entry");
    EXPECT_EQ(calls, 10) << "a new binding replaces the old";
    // The exception does not come out of Click: it is caught on the way and logged.
    UIExtension::OnClick(box.get(), "btn_entry", [] { throw std::runtime_error("broken button"); });
    Click(*box, "btn_entry");
    EXPECT_EQ(LogCount("broken button"), 1);
    expected_exceptions_ = 1;

    EXPECT_EQ(box->GetChild("later"), nullptr);
    // The name was asked for just before, and that miss is kept. A child made at run time has to
    // exist before its name is first looked up.
    engine::Object::Create("later", box->gameObject());
    EXPECT_EQ(box->GetChild("later"), nullptr) << "an absence is remembered";
    UIExtension::Deactivated(box.get(), "info");
    EXPECT_FALSE(box->GetChild("info")->active());
    // The title has a label already, and adding one returns it instead of putting a second on the
    // object.
    auto& label = *UIExtension::AddComponent<engine::ui::Label>(box.get(), "title");
    EXPECT_EQ(&label, UIExtension::GetComponent<engine::ui::Label>(box.get(), "title").get());
}

TEST_F(WindowsTest, AValueBindingSetsItsStartWithoutTellingEitherAction) {
    const auto window = manager_.GetOrOpen<Progress>();
    std::vector<float> first, second;
    // Each binding first gives the slider its start value, 0.25 and then 0.5, and neither list may
    // grow from that. Only the later change to 0.75 is told, and only to the second action.
    UIExtension::OnSliderValueChange(
        window.get(), "Slider", [&](const std::any& value) { first.push_back(std::any_cast<float>(value)); },
        0.25f);
    UIExtension::OnSliderValueChange(
        window.get(), "Slider", [&](const std::any& value) { second.push_back(std::any_cast<float>(value)); },
        0.5f);
    const auto slider = UIExtension::GetComponent<engine::ui::ProgressBar>(window.get(), "Slider");
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(first.empty() && second.empty()) << "setting the start is no change of the player's";
    slider->SetValue(0.75f);
    EXPECT_TRUE(first.empty()) << "the old binding is gone";
    EXPECT_THAT(second, testing::ElementsAre(0.75f));

    // Made before anything asks for "Toggle", because a failed lookup would be remembered.
    engine::Templates::Instantiate("ui/style/toggle", window->gameObject()).SetName("Toggle");
    std::vector<bool> heard;
    // This action records an entry whenever it is called, so a binding that wrongly stayed would
    // make the list two long after the click.
    UIExtension::OnToggleValueChange(
        window.get(), "Toggle", [&](bool) { heard.push_back(false); }, false);
    UIExtension::OnToggleValueChange(
        window.get(), "Toggle", [&](bool on) { heard.push_back(on); }, true);
    const auto toggle = UIExtension::GetComponent<engine::ui::Toggle>(window.get(), "Toggle");
    EXPECT_TRUE(toggle->is_on());
    EXPECT_TRUE(heard.empty());
    // The toggle starts on, so the click turns it off and the action hears false.
    toggle->OnClick();
    EXPECT_THAT(heard, testing::ElementsAre(false)) << "only the latest action hears the click";
    EXPECT_EQ(&UIExtension::OnToggleValueChange(
                  window.get(), "Slider", [](bool) {}, true),
              window.get());
}

TEST_F(WindowsTest, ListViewsReuseTheirRows) {
    const auto box = manager_.GetOrOpen<MsgBox>();
    EXPECT_THROW(box->GetOrAddListView("ani", "no such row"), ArgumentNullException);
    const auto list = box->GetOrAddListView("ani", "btn_cancel");
    // The list exists by now, so the row's name is not looked at and even an unknown one does no
    // harm.
    EXPECT_EQ(box->GetOrAddListView("ani", "whatever"), list);
    EXPECT_EQ(list->First(), nullptr);
    EXPECT_EQ(list->IndexOf("a"), -1);

    const auto a = list->AddItem("a", 1);
    // Adding a key that is present returns its row and leaves the data alone: 1 stays and 2 is
    // dropped.
    EXPECT_EQ(list->AddItem("a", 2), a);
    EXPECT_EQ(std::any_cast<int>(a->data()), 1);
    std::vector<int> clicked;
    // "btn_cancel" is the row's own object, as the list was built from it; a row finds itself by
    // name as well as its children.
    a->OnClick("btn_cancel", [&](const std::any& data) { clicked.push_back(std::any_cast<int>(data)); });
    list->AddItem("b", 2);
    list->AddItem("c", 3);
    EXPECT_EQ(list->IndexOf("c"), 2);
    const auto a_object = a->item();
    // The row's object is hidden and kept for the next item, not destroyed.
    list->Remove("a");
    EXPECT_FALSE(a_object->active());
    const auto d = list->AddItem("d", 4);
    EXPECT_EQ(d->item(), a_object) << "the removed row's object comes back";
    EXPECT_TRUE(a_object->active());
    // The click was bound while the object showed "a" with 1. The binding stays with the object
    // and reads the data when pressed, so it now gives the 4 of "d".
    engine::ui::Listener::Of(*a_object).OnClick();
    EXPECT_THAT(clicked, testing::ElementsAre(4)) << "the click sees the latest data";
    EXPECT_EQ(list->Last(), d);
    d->SetText("bc_text", 2.5);
    EXPECT_EQ(d->GetChild("bc_text")->GetComponent<engine::ui::Label>()->text(), "2.5");

    // Three objects serve b, c and d, since d took over the one of a. After the clear, x, y and z
    // need just three again, and the number of children must not grow.
    const int children = list->listRoot()->child_count();
    list->Clear();
    for (const char* key : {"x", "y", "z"}) list->AddItem(key, 0);
    EXPECT_EQ(list->listRoot()->child_count(), children) << "refilling makes no new rows";
    EXPECT_EQ(UIExtension::GetListView(box.get(), "ani"), list);
    UIExtension::RemoveListView(box.get(), "ani");
    EXPECT_EQ(box->GetListView("ani"), nullptr);
    EXPECT_THROW(UIExtension::GetListView(nullptr, "ani"), ArgumentNullException);
}

TEST_F(WindowsTest, ARowDisposedOnItsOwnIsNotReused) {
    const auto box = manager_.GetOrOpen<MsgBox>();
    const auto list = box->GetOrAddListView("ani", "btn_cancel");
    // Disposes of the row itself, without Remove on the list. Its object is gone, so the list may
    // neither count the row nor keep it for reuse.
    list->AddItem("a", 1)->Dispose();
    list->AddItem("b", 2);
    list->Clear();
    // One row is left over from "b", so "c" can take that and "d" needs a new one. Had the
    // disposed row been kept as well, one of the two would come up without an object.
    for (const char* key : {"c", "d"})
        EXPECT_TRUE(list->AddItem(key, 0)->item()) << key << " must have a row to show";
}

TEST_F(WindowsTest, ABindingRecordKeepsItsTemplatesObjectsInEveryCopy) {
    // The template below names UIBindData, which must be registered before it can be built.
    RegisterWindowComponents();
    const auto card = engine::Data::Parse(R"({"UIBindData": {"data": ["icon", "frame/name"]}, "children": [
        {"name": "icon"}, {"name": "frame", "children": [{"name": "name"}]}]})",
                                          "card");
    // The second copy matters: paths resolved once and stored in the template would pass for the
    // first copy and point the second at the first one's objects.
    for (int copy = 0; copy < 2; ++copy) {
        engine::Object& made = engine::Templates::Instantiate(card, "card");
        const auto& binds = made.Get<UIBindData>().data;
        ASSERT_EQ(binds.size(), 2u);
        EXPECT_EQ(binds[0].gameObject, made.Find("icon"));
        EXPECT_EQ(binds[1].gameObject, made.Find("frame/name")) << "its own objects, not the first copy's";
    }
    // A path that leads nowhere is reported when the template is built, not when the record is
    // first used.
    EXPECT_THROW(engine::Templates::Instantiate(
                     engine::Data::Parse(R"({"UIBindData": {"data": ["nowhere"]}})", "bad"), "bad"),
                 engine::ContentError);
}

TEST_F(WindowsTest, PicturesByPathComeThroughTheLoaderAndWhatIsMissingIsCounted) {
    const auto box = manager_.GetOrOpen<MsgBox>();
    // Created before the first lookup of "photo", for the same reason as any child added at run
    // time.
    engine::Object::Create("photo", box->gameObject()).AddComponent<engine::ui::Texture>();
    const auto frame = UIExtension::GetComponent<engine::ui::Sprite>(box.get(), "frame");
    const auto photo = UIExtension::GetComponent<engine::ui::Texture>(box.get(), "photo");
    const engine::ui::SpriteArt* framed = frame->art();

    // The count runs on for the whole process, so the test compares differences from this start.
    const int unserved = Client::Loader::Unserved();
    UIExtension::SetSprite(box.get(), "frame", Pictures::kBadge);
    EXPECT_EQ(frame->art(), framed);
    EXPECT_EQ(Client::Loader::Unserved(), unserved + 1) << "no loader is installed";

    const auto pictures = std::make_shared<Pictures>();
    Client::Loader::Install(pictures);
    // A shared pointer runs its deleter even when it holds null, so the loader is removed at the
    // end of the test and also when an assertion leaves it early.
    const std::shared_ptr<void> uninstall(nullptr, [](void*) { Client::Loader::Install(nullptr); });
    UIExtension::SetSprite(box.get(), "frame", "Assets/UI/none.svg");
    UIExtension::SetTexture2D(box.get(), "photo", "Assets/UI/none.png");
    EXPECT_EQ(frame->art(), framed);
    EXPECT_EQ(photo->image(), nullptr);
    // One for the call without a loader and one for each of the two missing pictures; the old
    // sprite is kept in each case.
    EXPECT_EQ(Client::Loader::Unserved(), unserved + 3);
    EXPECT_EQ(LogCount("no picture at Assets/UI/none.png"), 1);

    UIExtension::SetSprite(box.get(), "frame", Pictures::kBadge);
    UIExtension::SetTexture2D(box.get(), "photo", Pictures::kPhoto);
    EXPECT_EQ(frame->art(), &pictures->badge);
    EXPECT_EQ(photo->image(), pictures->photo);
    EXPECT_EQ(&UIExtension::SetTexture2D(box.get(), "frame", Pictures::kPhoto), box.get())
        << "no texture there";

    // Puts both children back to their earlier pictures, so that what appears below can only come
    // from the asynchronous loads.
    UIExtension::SetSprite(box.get(), "frame", framed);
    photo->SetImage(nullptr);
    UIExtension::SetSpriteAsync(box.get(), "frame", Pictures::kBadge);
    UIExtension::SetTexture2DAsync(box.get(), "photo", Pictures::kPhoto);
    ASSERT_TRUE(
        PumpUntil([&] { return frame->art() == &pictures->badge && photo->image() == pictures->photo; }));

    const auto rows = box->GetOrAddListView("ani", "btn_cancel");
    const auto row = rows->AddItem("a", 0);
    const auto row_sprite = row->item()->GetComponent<engine::ui::Sprite>();
    // The failing load is followed by a good one for the same child: the error is logged and
    // counted but must not stop or undo the second picture.
    row->SetSpriteAsync("btn_cancel", "broken.svg");
    row->SetSpriteAsync("btn_cancel", Pictures::kBadge);
    const auto gone = rows->AddItem("b", 0);
    gone->SetSpriteAsync("btn_cancel", Pictures::kBadge);
    // The row goes while its picture may still be on the way; a result that finds no row is
    // dropped without an error or a count.
    gone->Dispose();
    ASSERT_TRUE(PumpUntil([&] { return row_sprite->art() == &pictures->badge; }));
    ASSERT_TRUE(PumpUntil([&] { return LogCount("damaged picture") == 1; }));
    EXPECT_EQ(Client::Loader::Unserved(), unserved + 4) << "the failed load";
}

TEST_F(WindowsTest, APictureAskedForLaterIsShownThoughTheLoadOfAnEarlierOneEndsAfterIt) {
    const auto box = manager_.GetOrOpen<MsgBox>();
    engine::Object::Create("photo", box->gameObject()).AddComponent<engine::ui::Texture>();
    const auto frame = UIExtension::GetComponent<engine::ui::Sprite>(box.get(), "frame");
    const auto photo = UIExtension::GetComponent<engine::ui::Texture>(box.get(), "photo");
    const auto pictures = std::make_shared<Pictures>();
    Client::Loader::Install(pictures);
    const std::shared_ptr<void> uninstall(nullptr, [](void*) { Client::Loader::Install(nullptr); });
    // The count is a running total of slow loads, two per round, hence 2 and then 4. The extra
    // frames let the results reach the children, so a late picture would have shown itself by the
    // time of the checks.
    const auto settle = [&](int slow_ended) {
        ASSERT_TRUE(PumpUntil([&] { return pictures->slow_ended == slow_ended; }));
        Step(10);
    };

    // A reused row asks for its new item's picture while its last item's is still loading.
    const auto rows = box->GetOrAddListView("ani", "btn_cancel");
    const auto row = rows->AddItem("a", 0);
    const auto row_sprite = row->item()->GetComponent<engine::ui::Sprite>();
    // The slow load ends about 0.2 s after the quick one. If the last to end won, the row and the
    // photo would both finish with the slow picture.
    row->SetSpriteAsync("btn_cancel", Pictures::kSlowBadge);
    row->SetSpriteAsync("btn_cancel", Pictures::kBadge);
    UIExtension::SetTexture2DAsync(box.get(), "photo", Pictures::kSlowPhoto);
    UIExtension::SetTexture2DAsync(box.get(), "photo", Pictures::kPhoto);
    settle(2);
    EXPECT_EQ(row_sprite->art(), &pictures->badge);
    EXPECT_EQ(photo->image().get(), pictures->photo.get());

    // A picture set at once comes after one still loading; one asked for after it comes after it again.
    UIExtension::SetSpriteAsync(box.get(), "frame", Pictures::kSlowBadge);
    UIExtension::SetSprite(box.get(), "frame", Pictures::kBadge);
    // The reverse of the photo's first round: the slow picture is now the last one asked for and
    // must replace the quick one that is showing. The order of asking decides, not the speed of
    // the load.
    UIExtension::SetTexture2DAsync(box.get(), "photo", Pictures::kSlowPhoto);
    settle(4);
    EXPECT_EQ(frame->art(), &pictures->badge);
    EXPECT_EQ(photo->image().get(), pictures->slow_photo.get());
}

TEST(UIOptions, ResolvesPathsUnderThePackageRoot) {
    // Paths under "Resources/" ignore the root, and others get it in front unless they already
    // begin with it. The ending ".prefab" is added once at most, and an empty root adds no slash:
    // "ui/Shop" becomes "ui/Shop.prefab".
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"Resources/MsgBox", "", "Resources/MsgBox.prefab"},
        {"Resources/MsgBox", "Assets/Game", "Resources/MsgBox.prefab"},
        {"ui/Shop", "Assets/Game", "Assets/Game/ui/Shop.prefab"},
        {"Assets/Game/ui/Shop.prefab", "Assets/Game", "Assets/Game/ui/Shop.prefab"},
        {"ui/Shop", "", "ui/Shop.prefab"},
    };
    for (const auto& [path, root, resolved] : cases)
        EXPECT_EQ(UIOptions::Resolve(path, root), resolved) << path;
}

}  // namespace
}  // namespace Tavrin::UI
