/*
 * Pushes pointer and wheel events through the real input path and checks what is hit, which
 * handlers run, and how lists, sliders and popups react. Points are in interface units, with y
 * growing upwards from the middle of the screen. Handlers add to a shared transcript, which a test
 * compares as one string, so the order of events counts as much as their content.
 */
#include <fmt/core.h>

#include "engine/ui/hit_area.h"
#include "engine/ui/listener.h"
#include "engine/ui/pointers.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/probe.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/ui/interface_test.h"

namespace engine::ui {
namespace {

class PointerTest : public InterfaceTest {
protected:
    // HitTest works in screen pixels, hence the conversion.
    static std::string NameAt(Vec2 point) {
        const Ref<Object> hit = Pointers::HitTest(Root::InterfaceToScreen(point));
        return hit ? hit->name() : "";
    }

    // These assignments replace the handlers the listener had, so a test that wants its own
    // handler has to set it after this call. The handlers hold on to the fixture and write to its
    // transcript.
    void Listen(Object& object) {
        Listener& listener = Listener::Of(object);
        listener.on_press = {
            kForever, [this](Object& o, bool down) { heard_ += o.name() + (down ? ":down " : ":up "); }};
        listener.on_drag = {kForever, [this](Object& o, Vec2 by) {
                                heard_ += fmt::format("{}:{},{} ", o.name(), by.x, by.y);
                            }};
        listener.on_click = {kForever, [this](Object& o) { heard_ += o.name() + ":click "; }};
    }
    // Hands over the transcript and empties it, so that a later call tells only what came since.
    std::string Heard() { return std::exchange(heard_, ""); }

    /// Ten rows of 100 units, of which the window shows four.
    ScrollView& BuildList() {
        // The window reaches from y = -200 to 200. The first row's centre is at 150, so its top
        // edge meets the window's, and the rows can scroll by 1000 - 400 = 600 units.
        return Build(R"({"name": "view", "Panel": {"size": 400}, "ScrollView": {}, "children": [
                            {"name": "row${i}", "repeat": {"count": 10, "step": [0, -100]}, "position": [0, 150],
                             "Widget": {"size": [200, 100]}, "HitBox": {}}]})")
            .Get<ScrollView>("view");
    }

    std::string heard_;
};

TEST_F(PointerTest, PanelDepthThenWidgetDepthThenTreeOrderDecideTheHit) {
    // The boxes share one centre, and a sample just inside a box's edge lies outside the smaller
    // ones. "later" has a panel without a depth and still beats "earlier" in the panel of depth 5
    // around it, whereas "sunken", with a depth of -1, falls behind even the node without a panel.
    Object& screen = Build(R"(
        {"name": "high_panel", "Panel": {"depth": 6, "alpha": 0}, "HitBox": {"size": 20}},
        {"Panel": {"depth": 5}, "children": [
            {"Widget": {"depth": 1}, "children": [{"name": "lifted", "HitBox": {"size": 40}}]},
            {"name": "earlier", "HitBox": {"size": 80}},
            {"Panel": {}, "children": [{"name": "later", "HitBox": {"size": 60}}]},
            {"name": "hit_before_its_widget", "HitBox": {"size": 86}, "Widget": {"depth": -1}},
            {"name": "sunken", "Panel": {"depth": -1}, "HitBox": {"size": 200}}]},
        {"name": "no_panel", "HitBox": {"size": 100}})");
    // A box reaches half its size from the centre: x = 35 is past the 30 of "later" but within the
    // 40 of "earlier". At 5 a panel with an alpha of 0 is hit all the same.
    const std::pair<float, const char*> cases[] = {
        {5, "high_panel"}, {15, "lifted"}, {25, "later"}, {35, "earlier"}, {42, "hit_before_its_widget"},
        {45, "no_panel"},  {90, "sunken"}, {110, ""}};
    for (const auto& [x, name] : cases) EXPECT_EQ(NameAt({x, 0}), name);

    EXPECT_TRUE(ReachablePixel(*screen.FindDescendant("earlier"))) << "its rim is free";
    // A box of 500 covers the 80 of "earlier" completely, so no pixel is left to press it by.
    screen.Get<HitBox>("high_panel").SetSize({500, 500});
    EXPECT_FALSE(ReachablePixel(*screen.FindDescendant("earlier")));
    screen.Get<HitBox>("high_panel").SetEnabled(false);
    EXPECT_EQ(NameAt({0, 0}), "lifted");
}

TEST_F(PointerTest, HitAreasFollowTheirWidgetTransformAndClip) {
    Build(
        R"({"name": "box", "position": [500, 0], "scale": 2, "Widget": {"size": 50, "pivot": "left"}, "HitBox": {}},
             {"name": "circle", "position": [-500, 0], "HitCircle": {"radius": 100}},
             {"Panel": {"size": 100}, "children": [{"name": "clipped", "HitBox": {"size": 300}}]},
             {"name": "collapsed", "scale": 0, "HitBox": {"size": 300}})");
    // The box pivots on its left edge at twice its size, so it spans x from 500 to 600. The point
    // (-410, 90) lies in the circle's bounding square but about 127 from its centre. At (60, 0)
    // the panel has cut off "clipped", and "collapsed" must not answer either, as a scale of 0
    // leaves it no area.
    const std::pair<Vec2, const char*> cases[] = {{{590, 40}, "box"},    {{490, 0}, ""},
                                                  {{-410, 0}, "circle"}, {{-410, 90}, ""},
                                                  {{40, 0}, "clipped"},  {{60, 0}, ""}};
    for (const auto& [point, name] : cases) EXPECT_EQ(NameAt(point), name) << point.x << ", " << point.y;
}

TEST_F(PointerTest, EachFingerStaysWithWhatItPressed) {
    Object& screen = Build(
        R"({"name": "a", "HitBox": {"size": 100}}, {"name": "b", "position": [200, 0], "HitBox": {"size": 100}})");
    Listen(screen.Child("a"));
    Listen(screen.Child("b"));
    Point(Phase::kDown, {0, 0}, 0);
    Point(Phase::kMove, {4, 0}, 0);
    Point(Phase::kDown, {200, 0}, 1);
    Point(Phase::kMove, {200, 20}, 0);
    Point(Phase::kUp, {200, 0}, 1);
    Point(Phase::kUp, {200, 20}, 0);
    // The first move of 4 units is too small to be reported alone, but the later report counts
    // from the press and includes it. The first finger ends over "b", so "a" gets its release and
    // no click.
    EXPECT_EQ(Heard(), "a:down b:down a:200,20 b:up b:click a:up ");
}

TEST_F(PointerTest, HandlersKnowThePointerAndMayThrowOrDestroyTheirScreen) {
    Object& screen = Build(R"({"name": "a", "use": "ui/style/button"})");
    Listen(screen.Child("a"));
    std::optional<Vec2> seen;
    // This takes the place of the press handler from Listen. It throws on the press and destroys
    // the screen on the release, so the click that would follow must not be heard.
    Listener::Of(screen.Child("a")).on_press = {kForever, [&](Object&, bool down) {
                                                    seen = Pointers::position();
                                                    if (down) throw std::runtime_error("expected");
                                                    screen.Destroy();
                                                }};
    expected_exceptions_ = 1;
    Click({20, 0});
    // Two interface units make a pixel: 480 + 20 / 2 = 490, at half the height of 540. Outside a
    // handler there is no position.
    EXPECT_EQ(seen, Vec2(490, 270));
    EXPECT_EQ(Pointers::position(), std::nullopt);
    EXPECT_EQ(Heard(), "");
}

TEST_F(PointerTest, AButtonShrinksAndRecoversYetTakesAClickOnItsRim) {
    Object& button =
        Build(R"({"name": "a", "use": "ui/style/button", "with": {"size": 200}, "scale": 2})").Child("a");
    Listen(button);
    // The button reaches 200 units to each side. Once it has shrunk below a scale of 1.9 its edge
    // is within 190, so the pointer at 198 is off the drawn button when it is released.
    Point(Phase::kDown, {198, 0});
    Step(5);
    EXPECT_LT(button.local_scale().x, 1.9f);
    Point(Phase::kUp, {198, 0});
    Step(5);
    EXPECT_EQ(button.local_scale(), Vec3(2));
    EXPECT_EQ(Heard(), "a:down a:up a:click ");
}

TEST_F(PointerTest, DraggingARowScrollsTheViewAndIsNoClick) {
    ScrollView& view = BuildList();
    Listen(view.object().Child("row3"));
    Point(Phase::kDown, {0, -50});
    Point(Phase::kMove, {20, 150});
    // The pointer rests before the release, so that no speed is left to carry the list further.
    Step(30);
    Point(Phase::kUp, {20, 150});
    Step(30);
    EXPECT_EQ(Heard(), "row3:down row3:20,200 row3:up ");
    // The view moves by the vertical part of the drag alone. Its clip moves the other way by as
    // much, which keeps the window in place on the screen.
    EXPECT_NEAR(view.object().local_position().y, 200, 0.1);
    EXPECT_NEAR(view.panel().clip_offset().y, -200, 0.1);
    // Row six now spans y from -200 to -100. Just below the window's edge the next row is clipped
    // and cannot be hit.
    EXPECT_EQ(NameAt({0, -190}), "row6");
    EXPECT_EQ(NameAt({0, -210}), "");
}

TEST_F(PointerTest, AViewPulledPastItsEndSaysSoAndSpringsBack) {
    ScrollView& view = BuildList();
    float overshoot = 0;
    view.on_drag_finished = {kForever, [&] { overshoot = view.ConstrainOffset().y; }};
    // At x = 150 the press is beside the rows, which end at 100, but still inside the window. The
    // pull of 700 units goes 100 past the end of the range.
    Point(Phase::kDown, {150, -190});
    Point(Phase::kUp, {150, 510});
    EXPECT_LT(overshoot, -10);
    Step(60);
    EXPECT_NEAR(view.object().local_position().y, 600, 0.01);
    EXPECT_FALSE(view.springing());

    // The pointer is brought back over the view before the wheel turns. Two notches then move the
    // list by 200.
    Point(Phase::kMove, {0, 0});
    Push(WheelEvent{2});
    EXPECT_NEAR(view.object().local_position().y, 400, 0.01);
    Push(WheelEvent{-50});
    EXPECT_LT(overshoot, -10) << "the wheel can ask a list for more, too";

    view.SpringTo({0, 0}, 8);
    Step(2);
    // Stopping halfway has to leave the list where it is, with the clip still matching it.
    view.StopSpring();
    const float stopped = view.object().local_position().y;
    Step(5);
    EXPECT_EQ(view.object().local_position().y, stopped);
    EXPECT_NEAR(view.panel().clip_offset().y, -stopped, 0.01);
}

TEST_F(PointerTest, AFlickGlidesButAShortListStaysPut) {
    ScrollView& view = BuildList();
    Point(Phase::kDown, {0, 0});
    // Unlike in the slow drag, the release follows the last move directly, so the list goes on
    // well past the 90 units it was dragged.
    for (const float y : {30.0f, 60.0f, 90.0f}) Point(Phase::kMove, {0, y});
    Point(Phase::kUp, {0, 90});
    Step(90);
    EXPECT_GT(view.object().local_position().y, 150);

    // The loop below removes index 2 until two rows are left, which relies on Destroy taking a
    // child out of its parent at once. Two rows need 200 of the 400 units, so there is nothing to
    // scroll.
    view.Rewind();
    while (view.object().child_count() > 2) view.object().child(2).Destroy();
    Point(Phase::kDown, {0, 150});
    Point(Phase::kUp, {0, 0});
    Step(30);
    EXPECT_NEAR(view.object().local_position().y, 0, 0.01);
}

TEST_F(PointerTest, ASliderFollowsThePointerWithinItsTrack) {
    Slider& slider =
        Build(R"({"name": "s", "use": "ui/style/slider", "with": {"size": [410, 40]}})").Get<Slider>("s");
    std::vector<float> values;
    slider.on_change.Add({kForever, [&] { values.push_back(slider.value()); }});
    // The value of 0.25 implies that the thumb travels from -200 to 200: (-100 + 200) / 400.
    Point(Phase::kDown, {-100, 0});
    EXPECT_EQ(slider.object().Child("thumb").position().x, -100);
    Point(Phase::kMove, {900, 300});
    Point(Phase::kUp, {900, 300});
    // A pointer past the end gives 1, and the release at the same spot reports no further change.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1}));
}

TEST_F(PointerTest, APopupListClosesOnAChoiceOrAPressElsewhere) {
    Object& popup =
        Build(R"({"name": "p", "use": "ui/style/popup_list", "PopupList": {"items": ["x", "y"]}})")
            .Child("p");
    int changes = 0;
    popup.Get<PopupList>().on_change.Add({kForever, [&] { ++changes; }});
    Click({0, 0});
    Click(popup.Child("list/view/rows/y").position());
    EXPECT_EQ(TextOf(popup.Child("Label")), "y");
    EXPECT_FALSE(popup.Child("list").active());
    Click({0, 0});
    EXPECT_TRUE(popup.Child("list").active());
    Click({800, 0});
    EXPECT_FALSE(popup.Child("list").active());
    // The choice of "y" is the one change. Closing the list by a press elsewhere reports nothing.
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace engine::ui
