/*
 * Creates the overlay component for a window title that exists and for one that does not, and
 * expects one line in the log for each, written while the template is instantiated.
 */
#include <gtest/gtest.h>

#include "engine/core/data.h"
#include "engine/core/templates.h"
#include "engine/desktop/platform.h"
#include "host/avatar/hyaline_background.h"
#include "tests/host/avatar/avatar_world.h"

namespace Tavrin::Avatar {
namespace {

class HyalineBackgroundTest : public test::AvatarWorld {};

TEST_F(HyalineBackgroundTest, TheWindowOfItsTitleIsLaidOverTheDesktopAndWhatCannotBeDoneIsSaid) {
    // The window has to exist before the component is made, since the component looks for its
    // title at once and no frame is stepped here. Being off screen, it is found but cannot be laid
    // over a desktop.
    engine::desktop::Platform platform(
        {.title = "Avatar overlay", .width = 320, .height = 240, .off_screen = true});
    engine::Templates::Register<HyalineBackground>();
    for (const std::string title : {"Avatar overlay", "Nobody's window"}) {
        engine::Templates::Instantiate(
            engine::Data::Parse(R"({"HyalineBackground": {"strProduct": ")" + title + R"("}})", "overlay"),
            "overlay");
    }
    // At once, as the scene loads.
    EXPECT_EQ(LogCount("this desktop cannot show through the window"), 1);
    EXPECT_EQ(LogCount("no window is titled Nobody's window"), 1);
}

}  // namespace
}  // namespace Tavrin::Avatar
