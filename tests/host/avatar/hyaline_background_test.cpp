#include <gtest/gtest.h>

#include "engine/desktop/platform.h"
#include "host/avatar/hyaline_background.h"
#include "tests/host/avatar/avatar_world.h"

namespace Tavrin::Avatar {
namespace {

class HyalineBackgroundTest : public test::AvatarWorld {};

TEST_F(HyalineBackgroundTest, TheWindowOfItsTitleIsLaidOverTheDesktopAndWhatCannotBeDoneIsSaid) {
    engine::desktop::Platform platform(
        {.title = "Avatar overlay", .width = 320, .height = 240, .off_screen = true});
    for (const char* title : {"Avatar overlay", "Nobody's window"}) {
        engine::Object::Create("overlay").AddComponent<HyalineBackground>().strProduct = title;
    }
    Step();
    EXPECT_EQ(LogCount("this desktop cannot show through the window"), 1);
    EXPECT_EQ(LogCount("no window is titled Nobody's window"), 1);
}

}  // namespace
}  // namespace Tavrin::Avatar
