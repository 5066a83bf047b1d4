#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/ui/rect.h"
#include "tests/driver/driver.h"
#include "tests/support/temp_folder.h"

namespace engine::ui {
/// Prints an area as its corners, so that a failed comparison says where a widget stands.
inline void PrintTo(const Rect& area, std::ostream* out) {
    *out << "(" << area.min.x << ", " << area.min.y << ") to (" << area.max.x << ", " << area.max.y << ")";
}
}  // namespace engine::ui

namespace test {

/// A test of the whole program, with a data folder and a server of its own. New players skip the tutorial.
class GameTest : public testing::Test {
protected:
    GameTest();

    /// Starts the program with `options_`, quitting the one before it. The data folder carries over.
    Driver& Launch();
    /// Launches and waits until the hall takes clicks.
    Driver& LaunchToHall();
    void Quit() { driver_.reset(); }
    Driver& game() { return driver_.value(); }
    std::string Toast() { return game().Text("MessagePanel/Anchor_top/baseboard/des"); }
    /// Whether the widgets at the two paths share a piece of the screen.
    bool Overlap(const std::string& one, const std::string& other);
    /// Whether the widget at `inner` lies wholly within that at `outer` on the screen.
    bool Within(const std::string& inner, const std::string& outer);
    /// Where a widget stands on the screen, in interface units.
    static engine::ui::Rect Area(const engine::Object& object);
    engine::ui::Rect Area(const std::string& path) { return Area(*game().Find(path)); }
    /// The pixels that the current frame draws inside an area in interface units, row by row.
    std::vector<engine::Pixel> Drawn(const engine::ui::Rect& area);
    /// Closes the reward pop-up with a tap and, `seconds` after it has gone, presses `pixel` once as a player
    /// does; half a second then passes.
    void PressAfterRewards(engine::Vec2 pixel, float seconds);

    void TearDown() override;
    /// For a test that feeds the game what its handlers refuse by throwing: the exceptions reported so far
    /// are not held against it.
    void ForgiveExceptions();
    /// Seeds the numbers that pick decorations and the offline battle, as each test starts.
    static void SeedDraws();

    TempFolder data_;
    app::Options options_;

private:
    int exceptions_before_ = engine::ReportedExceptionCount();
    std::optional<Driver> driver_;
};

/// A walk through some screens. As a test it checks them; under `./dev shots` it also saves their pictures.
/// The first text of a screen tree (as `Driver::Tree` writes it) that reads as a raw text key, from the quote
/// where it is found: one that holds a word of letters, "_" and three digits ("HallPanel_018"), or that is
/// a whole name in lower case with "_" between its words ("task_title"). Nothing when there is none. One walk
/// over the tree, without recursion, so that no length of label can run out of stack.
std::optional<std::string> FindRawTextKey(std::string_view tree);

class Tour : public GameTest {
protected:
    Tour();

    /// Lets animations run for `settle` seconds, fails on a raw text key, and saves `name`.png.
    void Shot(const std::string& name, float settle = 0.5f);
    /// Shows a toast, checks that it stands clear of the title of every dialog on screen, and takes it away
    /// again.
    void ExpectToastClearOfTitles();
};

}  // namespace test
