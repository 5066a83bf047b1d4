#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/desktop/window.h"

namespace engine::desktop {
namespace {

/// Sets or clears an environment variable while it lives.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Variable() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

/// The driver's name as the environment gives it, where no window has set one.
class DisplayCheck : public testing::Test {
protected:
    DisplayCheck() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
    ~DisplayCheck() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

    Variable wayland_{"WAYLAND_DISPLAY", nullptr};
};

// SDL reads the driver's name in any case, and a list of names as those it tries in turn, taking the first
// that opens: the error box compared the name as it stood, and so reached for the desktop while the game ran
// where nobody saw it.
TEST_F(DisplayCheck, TheErrorBoxShowsWhereTheDriverThatSdlTakesWouldBeSeen) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    struct Case {
        const char* driver;
        const char* desktop;
        bool visible;
    };
    for (const Case& told : {
             Case{nullptr, ":0", true},
             {nullptr, nullptr, false},
             {"", ":0", true},
             {"x11", ":0", true},
             {"offscreen", ":0", false},
             {"OFFSCREEN", ":0", false},
             {"Dummy", ":0", false},
             {"x11,offscreen", ":0", true},
             {"x11,offscreen", nullptr, false},
             {"offscreen,x11", ":0", false},
             {"nothing,offscreen", ":0", false},
         }) {
        const Variable driver("SDL_VIDEODRIVER", told.driver);
        const Variable desktop("DISPLAY", told.desktop);
        EXPECT_EQ(IsDisplayVisible(), told.visible)
            << (told.driver ? told.driver : "no driver") << ", " << (told.desktop ? "a desktop" : "none");
    }
}

// Once SDL has chosen, its choice holds: the desktop that the environment names may not be there.
TEST_F(DisplayCheck, TheDriverThatSdlChoseDecides) {
    const Variable driver("SDL_VIDEODRIVER", "x11,OFFSCREEN");
    const Variable desktop("DISPLAY", ":65000");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    EXPECT_FALSE(IsDisplayVisible());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine::desktop
