/*
 * Plays the game with random input and throws when it gets into a state with no reachable button
 * that leads out. Play draws one habit after another, and most of them aim through AimAtTarget,
 * which prefers buttons that have been pressed less. RequireWayOut only waits for an exit to
 * appear, while FindWayOut presses exits until the hall is reached or the game ends. Both report
 * through Stuck, which lists the recent actions that Play and AimAtTarget wrote down.
 */
#include "tests/monkey/monkey.h"

#include <algorithm>
#include <span>

#include "engine/core/screen.h"
#include "engine/ui/probe.h"
#include "tests/driver/hall_paths.h"
#include "tests/driver/tap.h"

namespace test {
namespace {

using engine::Input;
using engine::Key;
using engine::PointerEvent;
using engine::Vec2;
using Phase = PointerEvent::Phase;

// Both intervals are measured on actions_, which runs on from one call of Play to the next. Each
// check for a way out walks the whole object tree.
constexpr int kActionsPerDrawing = 16;
constexpr int kActionsPerWayOutCheck = 8;
/// Named when the monkey is stuck, to show how it got there.
constexpr std::size_t kActionsRecalled = 24;
/// Outlasts a battle's loading and every wait for a server, even in a sanitized build.
constexpr int kWayOutPatienceFrames = 60 * 30;
constexpr int kLongestIdleFrames = 30;
constexpr int kLongestDragFrames = 8;
// With 240 attempts of 15 frames each, FindWayOut runs for up to 3600 frames.
constexpr int kFramesBetweenExits = 15;
/// Outlasts every wait for a server.
constexpr int kExitAttempts = 240;

// Two mouse buttons and three fingers. Fingers 0 and 1 are also the ones ClickTwoTargetsAtOnce
// uses.
constexpr int kPointers[] = {engine::kLeftMouseButton, engine::kRightMouseButton, 0, 1, 2};
constexpr Key kBattleKeys[] = {Key::kW, Key::kA, Key::kS, Key::kD, Key::k1, Key::k2, Key::k3, Key::kAlt};

// Texts that are awkward to show or to parse: a blank, colour tags, format placeholders, a line
// break, bytes that are not valid UTF-8, and one far too long for most fields.
const std::string kTexts[] = {
    "snowman",      "7",         " ",    "雪人☃🙂", "[FF0000]red[-][b",    "{0}{N1}%s%n",
    "' OR 1=1; --", "../../a&b", "a\nb", "\xff\xc3",      std::string(300, 'W'),
};

/// How the paths of the buttons that lead towards the hall end. An armed skill's stick takes the whole
/// screen, and the click that fires the skill, until it is fired.
constexpr std::string_view kExits[] = {
    "/single",       "/yes",        "/no",       "/return",           "/ok_btn",
    "/back",         "/start_btn",  "/back_btn", "/register_btn",     "/acc_regist_btn",
    "/settings/pic", "close_btn",   "_close",    "/skip_step",        "/bg",
    "/btn_entry",    "/btn_cancel", "/hide_btn", "/task_restart/btn", "/bottomright/jskill",
};

/// These cut a battle or the program short, so they are seldom aimed at.
constexpr std::string_view kWalkOuts[] = {"/yes", "/acc_btn", "/start_btn", "quit/button"};
// Serves both as a button's weight, where an ordinary one has 1, and as the chance that a drawn
// escape key is kept.
constexpr double kWalkOutAppeal = 0.02;
/// Ends the demonstrations.
constexpr Key kWalkOutKey = Key::kEscape;

// An ending without a leading slash also matches longer names: "close_btn" fits
// "shop/my_close_btn", while "/back" needs an object called exactly "back".
bool EndsWithAny(std::string_view path, std::span<const std::string_view> ends) {
    return std::ranges::any_of(ends, [&](std::string_view end) { return path.ends_with(end); });
}

}  // namespace

void Monkey::Play(int actions) {
    struct Habit {
        void (Monkey::*act)();
        const char* name;
    };
    // A habit is as likely as the number of its rows. Click has 4 of the 16 and so comes up a
    // quarter of the time.
    static constexpr Habit kHabits[] = {
        {&Monkey::ClickTarget, "click"},
        {&Monkey::ClickTarget, "click"},
        {&Monkey::ClickTarget, "click"},
        {&Monkey::ClickTarget, "click"},
        {&Monkey::ClickAnywhere, "click anywhere"},
        {&Monkey::Drag, "drag"},
        {&Monkey::DoubleClickTarget, "double-click"},
        {&Monkey::ClickTwoTargetsAtOnce, "click two at once"},
        {&Monkey::Touch, "touch"},
        {&Monkey::Touch, "touch"},
        {&Monkey::ToggleKey, "key"},
        {&Monkey::ToggleKey, "key"},
        {&Monkey::ToggleKey, "key"},
        {&Monkey::TypeText, "type"},
        {&Monkey::TurnWheel, "wheel"},
        {&Monkey::Idle, "idle"},
    };
    for (int i = 0; i < actions && game_.application().running(); ++i) {
        if (++actions_ % kActionsPerDrawing == 0) game_.application().platform().Draw();
        const Habit& habit = kHabits[Below(std::size(kHabits))];
        // Written down before the habit runs, because AimAtTarget adds the path it chose to the
        // last entry.
        recent_.push_back(habit.name);
        if (recent_.size() > kActionsRecalled) recent_.pop_front();
        (this->*habit.act)();
        Step();
        if (actions_ % kActionsPerWayOutCheck == 0) RequireWayOut();
    }
}

std::string Monkey::Stuck() const {
    std::string text =
        "there is no way out of:\n" + game_.Tree() + "after these actions, the last one last:\n";
    for (const std::string& action : recent_) text += "  " + action + "\n";
    return text;
}

// Returns at once when an exit is reachable. Otherwise it lets frames pass without any input,
// since a loading screen may simply need time, and throws after 1800 of them.
void Monkey::RequireWayOut() {
    for (int frame = 0; game_.application().running() && !IsHome() && Exits().empty(); ++frame) {
        if (frame == kWayOutPatienceFrames) throw DriverError(Stuck());
        Step();
    }
}

void Monkey::FindWayOut() {
    // Touch and ToggleKey leave pointers and keys held between actions, and these would go on
    // acting during the way out.
    Input::Current().ReleaseAll();
    std::map<std::string, int> tries;
    for (int attempt = 0; attempt < kExitAttempts; ++attempt) {
        // Stepping first gives the previous tap time to take effect before the exits are looked up
        // again.
        Step(kFramesBetweenExits);
        if (!game_.application().running() || IsHome()) return;

        std::vector<Target> exits = Exits();
        // Nothing to press yet, perhaps during a transition. The wait still uses up an attempt.
        if (exits.empty()) continue;
        // The minimum takes the first of equals, so the shuffle makes the choice among equally
        // tried exits random. With "a/yes" tried twice and "a/no" once, "a/no" is next, which
        // keeps the search from circling through one button. A path not seen before counts as 0.
        std::ranges::shuffle(exits, random_);
        const Target exit = std::ranges::min(exits, {}, [&](const Target& each) { return tries[each.path]; });
        ++tries[exit.path];
        Tap(exit.pixel);
    }
    throw DriverError(Stuck());
}

void Monkey::ClickTarget() { Tap(AimAtTarget()); }

void Monkey::DoubleClickTarget() {
    // Aimed once, so the second tap lands on the same pixel 0 to 2 frames later, even if the first
    // has changed what lies there.
    const Vec2 pixel = AimAtTarget();
    Tap(pixel);
    Step(Below(3));
    Tap(pixel);
}

void Monkey::ClickTwoTargetsAtOnce() {
    const Vec2 pixels[] = {AimAtTarget(), AimAtTarget()};
    // Both fingers go down before either is lifted, and no frame passes between the four events.
    // The two targets may be the same one.
    for (const Phase phase : {Phase::kDown, Phase::kUp}) {
        for (const int finger : {0, 1}) Input::Current().Push(PointerEvent{finger, phase, pixels[finger]});
    }
}

void Monkey::ClickAnywhere() { Tap(AnyPixel()); }

void Monkey::Drag() {
    const Vec2 from = AimAtTarget();
    const Vec2 to = AnyPixel();
    // At least 1, as the loop divides by it. With 4 frames the pointer goes down at the start,
    // moves at a quarter, half and three quarters of the way, and reaches the end before it is
    // released.
    const int frames = 1 + Below(kLongestDragFrames);
    for (int i = 0; i <= frames; ++i) {
        const Vec2 pixel = engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames));
        Input::Current().Push(
            PointerEvent{engine::kLeftMouseButton, i == 0 ? Phase::kDown : Phase::kMove, pixel});
        Step();
    }
    Input::Current().Push(PointerEvent{engine::kLeftMouseButton, Phase::kUp, to});
}

void Monkey::Touch() {
    const int pointer = kPointers[Below(std::size(kPointers))];
    const Vec2 pixel = Below(2) ? AimAtTarget() : AnyPixel();
    // A free pointer can only go down. A held one is lifted two times in three and otherwise
    // moved, so it may stay down through many other actions.
    const Phase phase = !Input::Current().IsPointerHeld(pointer) ? Phase::kDown
                        : Below(3)                               ? Phase::kUp
                                                                 : Phase::kMove;
    Input::Current().Push(PointerEvent{pointer, phase, pixel});
}

void Monkey::ToggleKey() {
    Key key;
    // Half the draws come from the battle keys and half from all keys. Escape is nearly always
    // drawn again.
    do {
        key = Below(2) ? kBattleKeys[Below(std::size(kBattleKeys))]
                       : static_cast<Key>(Below(static_cast<int>(Key::kCount)));
    } while (key == kWalkOutKey && !std::bernoulli_distribution(kWalkOutAppeal)(random_));
    // A key goes up only when it is drawn again while held, so several can be down at once.
    Input::Current().Push(engine::KeyEvent{key, !Input::Current().IsHeld(key)});
}

void Monkey::TypeText() {
    Input::Current().Push(engine::TextEvent{kTexts[Below(std::size(kTexts))], /*composing=*/Below(4) == 0});
}

void Monkey::TurnWheel() { Input::Current().Push(engine::WheelEvent{static_cast<float>(Below(11) - 5)}); }

void Monkey::Idle() { Step(Below(kLongestIdleFrames)); }

// Skips an inactive object with everything below it, but looks beneath an active one that cannot
// be reached itself. Paths are built from the root, as in "root/panel/button", and siblings of the
// same name share one path and so one click count.
std::vector<Monkey::Target> Monkey::ReachableTargets() const {
    std::vector<Target> targets;
    // A lambda declared with auto cannot name itself in its own body, so it is handed itself as
    // the first argument.
    const auto collect = [&](const auto& again, const engine::Object& parent,
                             const std::string& above) -> void {
        for (const engine::Ref<engine::Object>& child : parent.children()) {
            if (!child->active_in_hierarchy()) continue;
            const std::string path = above + child->name();
            if (const auto pixel = engine::ui::ReachablePixel(*child)) targets.push_back({path, *pixel});
            again(again, *child, path + "/");
        }
    };
    for (const engine::Ref<engine::Object>& root : game_.Roots()) collect(collect, *root, "");
    return targets;
}

std::vector<Monkey::Target> Monkey::Exits() const {
    std::vector<Target> exits = ReachableTargets();
    std::erase_if(exits, [](const Target& target) { return !EndsWithAny(target.path, kExits); });
    return exits;
}

Vec2 Monkey::AimAtTarget() {
    const std::vector<Target> targets = ReachableTargets();
    // Without targets there would be no weights to draw from and no element to index.
    if (targets.empty()) return AnyPixel();
    std::vector<double> weights;
    for (const Target& target : targets) {
        const int clicks = clicks_.contains(target.path) ? clicks_.at(target.path) : 0;
        // The weight falls with each earlier choice. A fresh button has 1, one chosen three times
        // 0.25 and a fresh walk-out 0.02, so the first is picked about 79 times in 100.
        weights.push_back((EndsWithAny(target.path, kWalkOuts) ? kWalkOutAppeal : 1) / (1 + clicks));
    }
    const Target& target = targets[std::discrete_distribution<>(weights.begin(), weights.end())(random_)];
    ++clicks_[target.path];
    if (!recent_.empty()) recent_.back() += " " + target.path;
    return target.pixel;
}

// A drag may leave the window, so some of these lie outside it.
Vec2 Monkey::AnyPixel() {
    constexpr int kMargin = 40;
    // For a width of 800 the draw is from 880 values, giving -40 to 839.
    return Vec2{Below(engine::Screen::width() + 2 * kMargin) - kMargin,
                Below(engine::Screen::height() + 2 * kMargin) - kMargin};
}

void Monkey::Step(int frames) {
    for (int i = 0; i < frames && game_.application().running(); ++i) game_.Step();
}

// The play button must be reachable and not merely present, so a hall covered by a window does not
// count as open.
bool Monkey::IsHallOpen(const Driver& game) {
    const engine::Ref<engine::Object> play = game.Find(InHall(hall_button::kPlay));
    return play && engine::ui::ReachablePixel(*play);
}

}  // namespace test
