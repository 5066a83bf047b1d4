/*
 * Checks panels from opening to destruction: showing and hiding through GUIRoot, the events that
 * reach a panel, the click gate, opening effects and scrolling lists. The fixture writes a small
 * prefab and registers NotePanel for it; ShowGUI then builds the panel and calls its hooks. The
 * hooks and listeners append words to one global trace, and a test compares that text after
 * simulated input and steps. The words therefore show both what ran and in which order.
 */
#include <gmock/gmock.h>

#include "engine/core/assets.h"
#include "engine/core/screen.h"
#include "engine/ui/listener.h"
#include "engine/ui/progress_bar.h"
#include "game/shell/lua_ui_behaviour.h"
#include "game/shell/nav_util_ui.h"
#include "game/shell/prelude.h"
#include "tests/game/shell/support/shell_test.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using test::Ui;

// It is global because GUIRoot creates the panels and a test has no other way into their hooks.
// Words end in a space.
std::string trace;

class NotePanel : public BEventListener {
public:
    void OnInit() override {
        trace += "init ";
        // The names must exist in the prefab; the test with the Broken prefab relies on this
        // binding to fail.
        OnClick("close", &NotePanel::CloseSelf);
        OnClick("a", &NotePanel::Clicked);
        OnPress("a", [](bool down) { trace += down ? "down " : "up "; });
    }
    void OnParam(const Params& param) override { trace += fmt::format("param{} ", param.size()); }

private:
    void OnDestroy() override { trace += "destroy "; }
    void Clicked(Object& button) { trace += button.name() + " "; }
};

class PanelTest : public test::ShellTest {
protected:
    PanelTest() {
        // The hit boxes of "a" and "close" are 100 wide and 200 apart, so a click on one cannot
        // reach the other. The view is 300 high and a row 100, which the list test counts on.
        assets_.Write("ui/Prefab/Note.json", R"({"Panel": {}, "children": [
            {"name": "a", "HitBox": {"size": 100}},
            {"name": "close", "position": [200, 0], "HitBox": {"size": 100}},
            {"name": "field", "use": "ui/style/input", "position": [0, 300]},
            {"name": "volume", "use": "ui/style/slider", "position": [0, -300]},
            {"name": "view", "position": [-600, 0], "Panel": {"size": [200, 300]}, "ScrollView": {}},
            {"name": "row", "position": [0, 100], "Widget": {"size": [200, 100]}}]})");
        GUIRoot::Register<NotePanel>("Note");
        trace.clear();
    }

    // Returns the panel with the trace already emptied, so a test sees neither "init" nor what
    // went before.
    static NotePanel& Open() {
        GUIRoot::ShowGUI("Note");
        trace.clear();
        return GUIRoot::GetPanel("Note")->Get<NotePanel>();
    }
    static std::string TakeTrace() { return std::exchange(trace, ""); }
};

TEST_F(PanelTest, APanelIsBuiltOnceAndToldOfEveryShowWithArguments) {
    GUIRoot::ShowGUI("Note", {1, "two"});
    GUIRoot::HideGUI("Note", false);
    EXPECT_TRUE(GUIRoot::HasGUI("Note"));
    EXPECT_FALSE(test::IsShown("Note"));
    GUIRoot::ShowGUI("Note");
    // An empty argument list still counts as arguments and is reported as param0, whereas the call
    // above without one reports nothing.
    GUIRoot::ShowGUI("Note", {});
    EXPECT_TRUE(test::IsShown("Note"));
    EXPECT_EQ(trace, "init param2 param0 ");
}

TEST_F(PanelTest, ReopeningInTheSameFrameEndsTheOldLifeFirst) {
    // The reference outlives HideGUI below, because the object itself goes only when the frame is
    // stepped.
    NotePanel& old = Open();
    old.AddRepeatTimer(
        "tick", [] { trace += "tick "; }, 0, 0);
    old.Hold(Subscription([] { trace += "undone "; }));
    GUIRoot::HideGUI("Note", true);
    GUIRoot::ShowGUI("Note");
    // The name "Note" now belongs to the new panel, which closing the old one again must not
    // touch. The old panel gets no second "destroy" either.
    old.CloseSelf();
    Step(2);
    // OnDestroy runs at once, the held subscription ends with the object, and the timer does not
    // get to tick.
    EXPECT_EQ(TakeTrace(), "destroy init undone ");

    Click("Note/close");
    EXPECT_EQ(trace, "destroy ");
    EXPECT_THAT(GUIRoot::names(), testing::IsEmpty());
}

TEST_F(PanelTest, NoEntryLeadsNowhere) {
    const test::LogCapture log;
    // A missing prefab is only logged, while one that lacks the bound widgets throws and leaves
    // nothing half built under the root.
    GUIRoot::ShowGUI("Absent", {});
    EXPECT_THAT(log.text(), testing::HasSubstr("ui/Prefab/Absent is missing"));

    assets_.Write("ui/Prefab/Broken.json", R"({"Panel": {}})");
    GUIRoot::Register<NotePanel>("Broken");
    EXPECT_THROW(GUIRoot::ShowGUI("Broken"), engine::ContentError);
    EXPECT_EQ(Ui("").child_count(), 0);

    // Destroying the object directly, without HideGUI, must also free its name; otherwise the next
    // Open would find a dead entry.
    Open().object().Destroy();
    EXPECT_THAT(GUIRoot::names(), testing::IsEmpty());
    Open();
    EXPECT_THAT(GUIRoot::names(), testing::ElementsAre("Note"));
}

TEST_F(PanelTest, TheFirstPanelFixesTheDesignSize) {
    // The short side decides: 1600x720 is wider than 16:9, so the height is 1080 and the width
    // 1080·1600/720 = 2400. The tall screen gets width 1920 and height 1920·2400/1080 = 4266.7,
    // rounded to 4267.
    const std::pair<glm::ivec2, glm::ivec2> cases[] = {
        {{1600, 720}, {2400, 1080}}, {{1080, 2400}, {1920, 4267}}, {{1280, 720}, {1920, 1080}}};
    for (const auto& [screen, design] : cases) {
        // Zero width marks the size as not yet fixed, so it is worked out afresh for this screen.
        // The later resize to 800x600 must leave it alone.
        GUIRoot::width = 0;
        engine::Screen::Resize(screen.x, screen.y);
        Open();
        engine::Screen::Resize(800, 600);
        Open();
        EXPECT_EQ(glm::ivec2(GUIRoot::width, GUIRoot::height), design);
    }
}

TEST_F(PanelTest, TheGateDropsEverythingButReleases) {
    NotePanel& panel = Open();
    // Names are parted by a comma and a space. Without the space "a" is not recognised, so its
    // press and click are dropped; the release still comes, so that nothing stays pressed.
    panel.EnableButtonClickLimit("close,a");
    Click("Note/a");
    EXPECT_EQ(TakeTrace(), "up ");
    // A dropped click is not remembered as the current one.
    EXPECT_EQ(panel.current_click_name(), "");

    panel.EnableButtonClickLimit("close, a");
    Click("Note/a");
    EXPECT_EQ(TakeTrace(), "down up a ");
    EXPECT_EQ(panel.current_click_name(), "a");
    panel.EnableButtonClickLimit("");
    EXPECT_TRUE(panel.Admits(""));

    // The other binder takes over the click, and has a gate of its own.
    panel.Cancel_UI_Click_Response();
    panel.Get<LuaUIBehaviour>().AddButtonEvent(Ui("Note/a"), "click",
                                               {&panel, [](Object&) { trace += "other "; }});
    Click("Note/a");
    EXPECT_EQ(TakeTrace(), "up other ");
}

TEST_F(PanelTest, SubmitListenersAccumulate) {
    NotePanel& panel = Open();
    for (int i = 0; i < 2; ++i) panel.OnSubmit("field", [](Object& input) { trace += input.name() + " "; });
    // The click gives the field the focus, without which the Return key would not reach it.
    Click("Note/field");
    engine::Input::Current().Push(engine::KeyEvent{engine::Key::kReturn, true});
    Step();
    EXPECT_EQ(trace, "field field ");
}

TEST_F(PanelTest, TheOtherBinderNamesInputAndSliderEventsEitherWay) {
    NotePanel& panel = Open();
    auto& binder = panel.Get<LuaUIBehaviour>();
    const auto bind = [&](const char* widget, std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) {
            binder.AddButtonEvent(Ui(widget), name,
                                  {&panel, [name](Object&) { trace += fmt::format("{} ", name); }});
        }
    };
    bind("Note/field", {"EntrySubmit", "UIInput", "submit"});
    bind("Note/volume", {"RangeChange", "UISlider", "slider"});

    Click("Note/field");
    engine::Input::Current().Push(engine::KeyEvent{engine::Key::kReturn, true});
    Step();
    // Either of the first two names binds the event, in the order of binding; the third is no name
    // for it and stays silent.
    EXPECT_EQ(TakeTrace(), "EntrySubmit UIInput ");
    Ui("Note/volume").Get<engine::ui::Slider>().SetValue(0.5f);
    EXPECT_EQ(TakeTrace(), "RangeChange UISlider ");
}

TEST_F(PanelTest, OpeningEffectsEndAtRest) {
    Open();
    Object& slid = Ui("Note/field");
    GUIRoot::UIEffect(slid, GUIRoot::kFromLeft);
    // The effect puts the widget 50 to the left of its resting place at once and then moves it
    // back.
    EXPECT_EQ(GUIRoot::GetUIPos(slid), Vec3(-50, 300, 0));
    for (const char* path : {"Note/a", "Note/close"})
        GUIRoot::UIEffectScalePos(Ui(path), true, GUIRoot::kBounce);
    // An effect whose target is gone must not disturb the one still running.
    Ui("Note/close").Destroy();
    Step(2);
    // Bouncing overshoots the final scale before settling at 1.
    EXPECT_GT(Ui("Note/a").local_scale().x, 1);
    Step(10);
    EXPECT_EQ(Ui("Note/a").local_scale(), Vec3(1));
    EXPECT_EQ(slid.local_position(), Vec3(0, 300, 0));
}

TEST_F(PanelTest, AListReusesItsRowsAndKnowsItsEnd) {
    Open();
    Object& view = Ui("Note/view");
    RowList list(view, Ui("Note/row"), 100);
    list.Fill(9, [](Object&, size_t) {});
    list.Fill(5, [](Object&, size_t) {});
    // The four surplus rows stay as children for later use. They must not count as content: five
    // rows make 500, and less the 300 of the view that leaves 200 to scroll, just what MoveBy
    // covers.
    EXPECT_EQ(view.child_count(), 9);
    EXPECT_FALSE(NavUtil::IsScrollviewEnd(view));
    view.Get<ScrollView>().MoveBy({0, 200});
    EXPECT_TRUE(NavUtil::IsScrollviewEnd(view));

    NavUtil::AdjustScrollview(view, 0, 225, 145, 1);
    Step(60);
    // The view moves by 225 - 145 = 80, to x = -520.
    EXPECT_NEAR(view.local_position().x, -600 + 80, 0.1);
    EXPECT_NEAR(view.local_position().y, 0, 0.1);
}

}  // namespace
}  // namespace game
