/*
 * Builds small screens from JSON, resizes the screen or lets time pass, and compares the resulting
 * positions, sizes and tween values with worked numbers. On the screens used here the interface
 * stays 1080 units high with its origin in the middle, and its width follows the screen's shape.
 * The tests call Step after a resize before they read the layout.
 */
#include "engine/ui/grid.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/panel.h"
#include "engine/ui/tween.h"
#include "engine/ui/widget.h"
#include "tests/engine/ui/interface_test.h"

namespace engine::ui {
namespace {

using LayoutTest = InterfaceTest;
using TweenTest = InterfaceTest;

TEST_F(LayoutTest, AnchorsFollowTheScreenAndOtherwiseLeaveTheirObjectAlone) {
    Object& screen = Build(R"(
        {"name": "corner", "position": [-10, -20], "Anchor": {"to": "top_right", "fit_width": 1920}},
        {"name": "bar", "Anchor": {"to": "bottom", "stretch": "x", "margin": [100, 0, 20, 0]},
         "Widget": {"size": 50, "pivot": "bottom_left"},
         "children": [{"name": "end", "Anchor": {"of": "parent", "to": "right"}}]})");
    Object& corner = screen.Child("corner");
    // The top right corner lies at (960, 540), and the node's own position is kept as an offset
    // from it.
    EXPECT_EQ(corner.local_position(), Vec3(950, 520, 0));
    EXPECT_EQ(screen.Child("bar").local_position(), Vec3(-860, -540, 0));
    // The bar spans 1920 less the margins of 100 and 20, and starts at -960 + 100.
    EXPECT_EQ(screen.Get<Widget>("bar").size(), Vec2(1800, 50));

    // A position set by code has to survive a step in which the screen did not change.
    corner.SetLocalPosition({1, 2, 0});
    Step();
    EXPECT_EQ(corner.local_position(), Vec3(1, 2, 0));

    // 800 x 600 pixels make an interface of 1440 x 1080, so the right edge is at 720. The scale is
    // 1440 / 1920, yet the offset of -10 is not scaled with it.
    Screen::Resize(800, 600);
    Step();
    EXPECT_EQ(corner.local_position(), Vec3(710, 520, 0));
    EXPECT_EQ(corner.local_scale(), Vec3(0.75f));
    // Right edge 720 less the margin of 20, and half of the bar's height of 50 above -540.
    EXPECT_EQ(screen.Child("bar/end").position(), Vec3(700, -515, 0));
}

TEST_F(LayoutTest, ANarrowScreenSwapsInTheSecondArrangementAndAWideOneRestoresTheFirst) {
    Object& card = Build(R"({"name": "card", "position": [10, 20], "Widget": {"size": [240, 240]},
        "Panel": {"size": [240, 240]}, "HitBox": {"size": [260, 280], "center": [0, -60]},
        "Narrow": {"below": 1600, "position": [-30, 40], "size": [600, 88],
                   "clip": {"size": [600, 88], "center": [250, 0]}, "hit_box": {"size": [600, 88], "center": [250, 0]}}})")
                       .Child("card");
    // One size serves for both widget and panel, as they agree in both arrangements. The hit box
    // has a size of its own and is checked apart.
    const auto expect = [&](Vec3 position, Vec2 size, Vec2 clip_center, Vec2 hit_center) {
        EXPECT_EQ(card.local_position(), position);
        EXPECT_EQ(card.Get<Widget>().size(), size);
        EXPECT_EQ(card.Get<Panel>().size(), size);
        EXPECT_EQ(card.Get<Panel>().clip_center(), clip_center);
        EXPECT_EQ(card.Get<HitBox>().center(), hit_center);
    };
    expect({10, 20, 0}, {240, 240}, {0, 0}, {0, -60});
    EXPECT_EQ(card.Get<HitBox>().size(), Vec2(260, 280));

    // This interface is 1440 units wide, which is below the limit of 1600.
    Screen::Resize(800, 600);
    Step();
    expect({-30, 40, 0}, {600, 88}, {250, 0}, {250, 0});
    EXPECT_EQ(card.Get<HitBox>().size(), Vec2(600, 88));

    Screen::Resize(1920, 1080);
    Step();
    expect({10, 20, 0}, {240, 240}, {0, 0}, {0, -60});
    EXPECT_EQ(card.Get<HitBox>().size(), Vec2(260, 280));
}

TEST_F(LayoutTest, AGridPlacesItsActiveChildrenOnRequest) {
    Object& grid = Build(R"({"name": "grid", "Grid": {"cell": [100, 40], "columns": 2},
                             "children": [{"name": "c${i}", "repeat": {"count": 4}}]})")
                       .Child("grid");
    grid.Child("c1").SetActive(false);
    Step();
    // With four places taken, the last is column two of row two. Hiding c1 has not moved c4, since
    // nobody has asked the grid to place its children again.
    EXPECT_EQ(grid.Child("c4").local_position(), Vec3(100, -40, 0));
    grid.Get<Grid>().pivot = Pivot::kCenter;
    grid.Get<Grid>().Reposition();
    // Now c2, c3 and c4 fill the places in turn. Two columns of 100 and two rows of 40 about the
    // centre put cells at x = -50 and 50, y = 20 and -20.
    EXPECT_EQ(grid.Child("c2").local_position(), Vec3(-50, 20, 0));
    EXPECT_EQ(grid.Child("c4").local_position(), Vec3(-50, -20, 0));
}

TEST_F(TweenTest, EveryCurveRunsFromZeroToOneWithoutAJump) {
    constexpr int kSteps = 200;
    for (int code = 0; code <= 5; ++code) {
        float previous = 0;
        for (int i = 0; i <= kSteps; ++i) {
            const float value = Ease(static_cast<Easing>(code), static_cast<float>(i) / kSteps);
            // One step is 1/200 of the way, so a curve may be up to six times as steep as a
            // straight line before this counts as a jump.
            ASSERT_NEAR(value, previous, 0.03) << "curve " << code << " step " << i;
            ASSERT_EQ(value, Clamp01(value));
            previous = value;
        }
        EXPECT_EQ(previous, 1);
    }
    EXPECT_LT(Ease(Easing::kIn, 0.5f), Ease(Easing::kOut, 0.5f));
}

TEST_F(TweenTest, WaitsPlaysOnceAndStartsOverWhenEnabledAgain) {
    Object& object =
        Build(R"({"name": "a", "TweenPosition": {"from": [10, 0], "to": [50, 0], "delay": 0.5}})").Child("a");
    Tween& tween = object.Get<Tween>();
    // The first half second is the delay, the next reaches the middle, the third the end, and the
    // fourth shows that it stays there.
    for (const float x : {10, 30, 50, 50}) {
        Step(1, 0.5f);
        EXPECT_EQ(object.local_position().x, x);
    }
    EXPECT_FALSE(tween.enabled());
    tween.SetEnabled(true);
    // Enabling puts the object back at its start at once, without waiting for a step.
    EXPECT_EQ(object.local_position().x, 10);
}

TEST_F(TweenTest, LoopsPingPongsAndReplays) {
    Object& screen = Build(R"({"name": "loop", "Widget": {}, "TweenAlpha": {"from": 0, "style": "loop"}},
                              {"name": "pong", "TweenAlpha": {"from": 0, "style": "ping_pong"}},
                              {"name": "replay", "TweenScale": {"from": 0, "replay": true}})");
    // After 1.25 seconds the loop is a quarter into its second run, while the ping-pong is a
    // quarter of the way back from 1.
    Step(5, 0.25f);
    EXPECT_EQ(screen.Get<Widget>("loop").alpha(), 0.25f);
    EXPECT_EQ(screen.Get<Panel>("pong").alpha(), 0.75f);
    EXPECT_EQ(screen.Child("replay").local_scale().x, 1);
    screen.SetActive(false);
    screen.SetActive(true);
    Step(1, 0.25f);
    EXPECT_EQ(screen.Child("replay").local_scale().x, 0.25f);
}

}  // namespace
}  // namespace engine::ui
