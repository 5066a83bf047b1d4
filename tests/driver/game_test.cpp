#include "tests/driver/game_test.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/desktop/platform.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "game/shell/gui_root.h"

namespace test {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || IsDigit(c); }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

constexpr std::size_t kKeyNumberDigits = 3;

/// Where the last word of letters, "_" and three digits in `text` ends, or npos. What follows `text` is no
/// letter of a word.
std::size_t EndOfLastNumberedKey(std::string_view text) {
    std::size_t found = std::string_view::npos;
    std::size_t start = 0;
    while (start < text.size()) {
        if (!IsLetter(text[start]) || (start > 0 && IsWordChar(text[start - 1]))) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && IsLetter(text[end])) ++end;
        const std::size_t digits = end + 1;
        const std::size_t past = digits + kKeyNumberDigits;
        if (end < text.size() && text[end] == '_' && past <= text.size() &&
            std::all_of(text.begin() + digits, text.begin() + past, IsDigit)) {
            if (past == text.size() || !IsWordChar(text[past])) found = past;
        }
        start = end;
    }
    return found;
}

/// Whether `text` is a name in lower case with "_" between its words, the first of them all letters.
bool IsSnakeName(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() && text[letters] >= 'a' && text[letters] <= 'z') ++letters;
    if (letters == 0 || letters == text.size() || text[letters] != '_') return false;
    for (std::size_t i = letters; i < text.size(); ++i) {
        if (text[i] == '_' ? i + 1 == text.size() || text[i + 1] == '_' : !IsLowerOrDigit(text[i]))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> FindRawTextKey(std::string_view tree) {
    // Every quote may open a text, the closing ones too: a key that follows a text on its line counts.
    for (std::size_t quote = tree.find('"'); quote != std::string_view::npos;
         quote = tree.find('"', quote + 1)) {
        const std::size_t stop = tree.find_first_of("\"\n", quote + 1);
        const std::string_view inside = tree.substr(quote + 1, stop - (quote + 1));
        const std::size_t key_end = EndOfLastNumberedKey(inside);
        if (key_end != std::string_view::npos) return std::string(tree.substr(quote, key_end + 1));
        if (stop != std::string_view::npos && tree[stop] == '"' && IsSnakeName(inside))
            return std::string(tree.substr(quote, inside.size() + 2));
    }
    return std::nullopt;
}

void GameTest::SeedDraws() {
    // Decorations and the offline battle's seed come from these numbers, so a test plays the same battle
    // on every run. Another seed shows whether a test leans on luck.
    const char* seed = std::getenv("GLIMMOCK_TEST_SEED");
    engine::Random::Seed(seed ? static_cast<std::uint32_t>(std::stoul(seed)) : 1);
}

GameTest::GameTest() : options_{.data_dir = data_.path(), .display = app::Display::kOffScreen} {
    SeedDraws();
    // A test's player starts in the hall, as one who has played the tutorial does; the tutorial's own tests
    // and the newcomer's road start in it.
    options_.local_server.tutorial = false;
    options_.local_server.robots = 0;  // Lists then hold the players that a test makes, and only them.
}

Driver& GameTest::Launch() { return driver_.emplace(options_); }

engine::ui::Rect GameTest::Area(const engine::Object& object) {
    return engine::ui::ToInterface(object, engine::ui::AreaOf(object).value());
}

std::vector<engine::Pixel> GameTest::Drawn(const engine::ui::Rect& area) {
    const engine::Image frame = game().application().platform().Capture();
    const auto pixel = [](engine::Vec2 point) {
        return glm::ivec2(engine::ui::Root::InterfaceToScreen(point));
    };
    const glm::ivec2 low = glm::max(pixel(area.min), glm::ivec2(0));
    const glm::ivec2 high = glm::min(pixel(area.max), glm::ivec2(frame.width, frame.height));
    std::vector<engine::Pixel> pixels;
    for (int y = low.y; y < high.y; ++y)
        for (int x = low.x; x < high.x; ++x) pixels.push_back(frame.at(x, y));
    return pixels;
}

void GameTest::PressAfterRewards(engine::Vec2 pixel, float seconds) {
    using Phase = engine::PointerEvent::Phase;
    game().Wait("GainPanel/bg");
    game().Click("GainPanel/bg");
    game().WaitGone("GainPanel");
    game().StepSeconds(seconds);
    game().Point(Phase::kDown, pixel);
    game().Point(Phase::kUp, pixel);
    game().StepSeconds(0.5f);
}

bool GameTest::Overlap(const std::string& one, const std::string& other) {
    return !Area(one).Intersection(Area(other)).empty();
}

bool GameTest::Within(const std::string& inner, const std::string& outer) {
    const engine::ui::Rect area = Area(inner);
    return area.Intersection(Area(outer)) == area;
}

Driver& GameTest::LaunchToHall() {
    Launch().Wait("HallPanel");
    game().WaitGone("LoadPanel");
    return game();
}

void GameTest::ForgiveExceptions() {
    exceptions_before_ = engine::ReportedExceptionCount();
    game().ForgiveExceptions();
}

void GameTest::TearDown() {
    Quit();
    EXPECT_EQ(engine::ReportedExceptionCount(), exceptions_before_)
        << "exceptions that reached the frame loop";
}

Tour::Tour() {
    options_.local_server.robots =
        localserver::Settings{}.robots;  // The boards and suggestions as players see them.
    const char* game_options = std::getenv("GLIMMOCK_SHOT_OPTIONS");
    if (!game_options) return;
    CLI::App command_line;
    app::AddOptions(command_line, options_);
    command_line.parse(std::string(game_options));
}

void Tour::Shot(const std::string& name, float settle) {
    game().StepSeconds(settle);
    const std::optional<std::string> key = FindRawTextKey(game().Tree());
    EXPECT_FALSE(key) << name << " shows " << key.value_or("");

    if (const char* folder = std::getenv("GLIMMOCK_SHOT_DIR")) {
        game().Shot(std::string(folder) + "/" + name + ".png");
    } else {
        game().application().platform().Draw();
    }
}

void Tour::ExpectToastClearOfTitles() {
    game::GUIRoot::ShowGUI("MessagePanel", {std::string("A toast")});
    const engine::Object& toast = *game().Find("MessagePanel/Anchor_top/baseboard");
    // A toast that only just misses a ribbon still reads as stuck to it, so it keeps a gap all round.
    constexpr float kGap = 8;
    const engine::ui::Rect toast_area = engine::ui::ToInterface(toast, engine::ui::AreaOf(toast).value());
    const engine::ui::Rect kept_clear{toast_area.min - kGap, toast_area.max + kGap};
    for (const engine::Ref<engine::ui::Sprite>& sprite :
         game().Find("")->GetComponentsInChildren<engine::ui::Sprite>()) {
        // A title stands on its dialog's ribbon, or inside the top of a dialog card that has none.
        if (sprite->sprite_name() != "ribbon" && sprite->sprite_name() != "dialog") continue;
        const engine::Object& title = sprite->object();
        const std::optional<engine::ui::Rect> area = engine::ui::AreaOf(title);
        if (!area) continue;
        const engine::ui::Rect drawn = engine::ui::ToInterface(title, *area);
        EXPECT_TRUE(drawn.Intersection(kept_clear).empty())
            << "the toast, from y " << toast_area.min.y << " up, comes within " << kGap << " of "
            << title.Path() << ", whose top is at y " << drawn.max.y;
    }
    game::GUIRoot::HideGUI("MessagePanel", true);
}

}  // namespace test
