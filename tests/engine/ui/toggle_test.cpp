/*
 * Toggles built from JSON on the interface fixture are clicked, set, dragged and cloned, to check
 * that the state, the `on` child's visibility and the `on_change` count stay in step.
 */
#include "engine/ui/toggle.h"

#include "tests/engine/ui/interface_test.h"

namespace engine::ui {
namespace {

using ToggleTest = InterfaceTest;

TEST_F(ToggleTest, AClickFlipsItsMarkAndTellsOnlyOfChanges) {
    Object& screen = Build(R"({"name": "box", "use": "ui/style/toggle", "with": {"chosen": true}})");
    Toggle& toggle = screen.Get<Toggle>("box");
    Object& mark = screen.Child("box/on");
    int told = 0;
    toggle.on_change.Add({kForever, [&] { ++told; }});
    ASSERT_TRUE(toggle.is_on());
    EXPECT_TRUE(mark.active());

    Click({0, 0});
    EXPECT_FALSE(toggle.is_on());
    EXPECT_FALSE(mark.active());
    Click({0, 0});
    EXPECT_TRUE(mark.active());
    // The second click has already turned it on, so this set must be silent: the count of 2 comes
    // from the clicks alone.
    toggle.SetOn(true);
    EXPECT_EQ(told, 2);

    // A press dragged away is no click.
    Point(Phase::kDown, {0, 0});
    Point(Phase::kMove, {300, 0});
    Point(Phase::kUp, {300, 0});
    EXPECT_TRUE(toggle.is_on());
    EXPECT_EQ(told, 2);
}

TEST_F(ToggleTest, ACloneShowsItsOwnState) {
    Object& screen = Build(R"({"name": "box", "use": "ui/style/toggle"})");
    Object& copy = screen.Child("box").Clone(&screen);
    // Only the copy is switched on. A clone still tied to the original's mark would fail the
    // checks below.
    copy.Get<Toggle>().SetOn(true);
    EXPECT_TRUE(copy.Child("on").active());
    EXPECT_FALSE(screen.Child("box/on").active());
    EXPECT_FALSE(screen.Get<Toggle>("box").is_on());
}

}  // namespace
}  // namespace engine::ui
