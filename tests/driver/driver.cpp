/*
 * Steps the application frame by frame and plays the user at its input. Waits, clicks, drags and
 * typing all advance it through Step, which lets the embedded server catch up, moves the game
 * clock, runs one frame, checks for exceptions and then keeps the pace. Input is queued first and
 * taken in by the next frame. Paths are looked up afresh on each check, because objects may come
 * and go between frames. The game clock belongs to the process and outlives a Driver.
 */
#include "tests/driver/driver.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/core/time.h"
#include "engine/core/utf8.h"
#include "engine/desktop/image_codec.h"
#include "engine/io/files.h"
#include "engine/ui/probe.h"
#include "engine/ui/root.h"
#include "game/flow/state.h"
#include "game/net/network_manager.h"

namespace test {
namespace {

using engine::Input;
using engine::Key;
using engine::Object;
using engine::Ref;
using engine::Vec2;
using Phase = engine::PointerEvent::Phase;

// Both how long PixelOf waits for an object and how long the real-time end of WaitUntil is. A wait
// of PixelOf is thus slowed from its second frame on.
constexpr float kSlideInSeconds = 2;
constexpr int kDragFrames = 6;
constexpr std::string_view kLauncherCanvas = "Canvas";

/// In microseconds, which a frame adds up to without drifting from game time by more than a second a day.
std::atomic<std::uint64_t> game_clock_us{0};
// Truncated to 33,333, a third of a microsecond short. The 2,592,000 frames of a day lose 0.86 s.
constexpr std::uint64_t kFrameUs = 1'000'000 / 30;

std::uint64_t WallClockUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

/// The program's calendar, and its server's unless the test gives that one a clock of its own.
app::Options WithGameClock(app::Options options) {
    // Only the thread that steps the program writes it; the server's thread reads it.
    game_clock_us = std::max(game_clock_us.load(), WallClockUs());
    // With a clock from the test this returns before SetUnixClock, so the program's calendar is
    // not tied to game time either.
    if (options.local_server.clock) return options;
    options.local_server.clock = &Driver::GameClock;
    engine::Time::SetUnixClock([] { return static_cast<std::int64_t>(Driver::GameClock()); });
    return options;
}

/// Prefers an active match: lists keep hidden rows under the same names as their shown ones.
Ref<Object> FindBelow(Object& parent, std::string_view path) {
    if (path.empty()) return parent;
    const std::size_t slash = path.find('/');
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    Ref<Object> hidden;
    // Tries each child of that name with the rest of the path, not just the first. For `item/btn`
    // with a hidden `item` before a shown one, the button of the second is returned; the first
    // hidden match serves only if no active one turns up.
    for (const Ref<Object>& child : parent.children()) {
        if (child->name() != path.substr(0, slash)) continue;
        const Ref<Object> found = FindBelow(*child, rest);
        if (found && found->active_in_hierarchy()) return found;
        if (!hidden) hidden = found;
    }
    return hidden;
}

void Describe(const Object& object, int depth, std::string& lines) {
    // An inactive object hides its whole subtree, so nothing below it needs a look.
    if (!object.active_in_hierarchy()) return;
    lines.append(2 * depth, ' ').append(object.name());
    if (const auto text = engine::ui::TextOf(object)) lines += fmt::format(" \"{}\"", *text);
    // An object that takes clicks is marked as covered if no pixel of it can be reached, which is
    // also when Click would fail.
    if (engine::ui::TakesClicks(object))
        lines += engine::ui::ReachablePixel(object) ? " [click]" : " [covered]";
    lines += '\n';
    for (const Ref<Object>& child : object.children()) Describe(*child, depth + 1, lines);
}

}  // namespace

// Members are set up in the order of the header. The exceptions are counted before the application
// is built, so one reported during its construction fails the first Step. The clock is in the
// options before the application receives them.
Driver::Driver(const app::Options& options)
    : exceptions_before_(engine::ReportedExceptionCount()),
      plays_game_(options.scene.empty()),
      embeds_server_(options.server_url.empty()),
      application_(WithGameClock(options)) {}

// The clock was set for the whole process, so it is taken back here.
Driver::~Driver() { engine::Time::SetUnixClock({}); }

std::uint64_t Driver::GameClock() { return game_clock_us.load() / 1000; }

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Comes before the clock moves, so that game time cannot pass while a request to the
        // embedded server is open.
        AwaitReplies();
        game_clock_us += kFrameUs;
        application_.Step(kFrame);
        // The count is compared, not reset: after one exception each further Step throws as well,
        // until ForgiveExceptions takes a new count.
        if (engine::ReportedExceptionCount() != exceptions_before_)
            throw DriverError("an exception reached the frame loop");
        KeepPace();
    }
}

void Driver::AwaitReplies() {
    const int sent = game::NetworkManager::requests_sent();
    // The exchange stores the new count even when there is no server to wait for. With 5 stored
    // and 7 sent, this frame catches up; the next finds 7 and returns at once.
    if (std::exchange(requests_answered_, sent) == sent || !embeds_server_) return;
    // The server goes first, as its answers must exist before the network managers can take them
    // in.
    application_.server().CatchUp();
    for (const auto& network : engine::World::Current().FindComponents<game::NetworkManager>())
        network->CatchUp();
}

void Driver::KeepPace() {
    using Clock = std::chrono::steady_clock;
    const game::GameState state = game::State::cur_state;
    // A lone scene may stay in `ss_null`, which then does not count as starting up.
    const bool starting = plays_game_ && state == game::GameState::ss_null;
    if (starting || state == game::GameState::ss_login || state == game::GameState::ss_battle ||
        IsShown("MaskPanel")) {
        std::this_thread::sleep_until(frame_due_);
    }
    // Set on every frame, slept or not, because AwaitInRealTime relies on it. It counts from now
    // instead of from the last due time, so a slow frame is not made up for by a burst of quick
    // ones.
    frame_due_ =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kFrame));
}

void Driver::WaitUntil(std::string_view what, const std::function<bool()>& condition, float seconds) {
    // Game time may race ahead of what a server sends in its own time, so the last stretch is in real time.
    constexpr auto kLastStretch = std::chrono::duration<float>(kFrame);
    // The condition is tested before the first step and again after the last one. If it holds
    // already, no frame passes, and a wait of 0 seconds is a single test.
    for (float left = seconds; !condition(); left -= kFrame) {
        if (left <= 0)
            throw DriverError(
                fmt::format("waited {} s in vain for {}. On screen:\n{}", seconds, what, Tree()));
        // Of the default 30 seconds, the first 28 run at full speed and the last 2 take at least
        // as long in real time.
        if (left < kSlideInSeconds) std::this_thread::sleep_for(kLastStretch);
        Step();
    }
}

void Driver::AwaitInRealTime(std::string_view what, const std::function<bool()>& condition,
                             std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw DriverError(
                fmt::format("waited {} s in vain for {}. On screen:\n{}", patience.count(), what, Tree()));
        // If KeepPace sleeps in this state too, the due time has passed by then, so a frame is not
        // waited for twice.
        std::this_thread::sleep_until(frame_due_);
        Step();
    }
}

void Driver::Wait(std::string_view path, float seconds) {
    WaitUntil(
        path, [&] { return IsShown(path); }, seconds);
}

void Driver::WaitGone(std::string_view path, float seconds) {
    WaitUntil(
        fmt::format("{} to go", path), [&] { return !IsShown(path); }, seconds);
}

Ref<Object> Driver::Find(std::string_view path) const {
    Ref<Object> hidden;
    for (const Ref<Object>& root : Roots()) {
        const Ref<Object> found = FindBelow(*root, path);
        // An empty path yields the first root even if that is inactive. Otherwise a hidden match
        // in one root gives way to an active one in a later root.
        if (found && (found->active_in_hierarchy() || path.empty())) return found;
        if (!hidden) hidden = found;
    }
    return hidden;
}

std::vector<Ref<Object>> Driver::Roots() const {
    const engine::World& world = engine::World::Current();
    std::vector<Ref<Object>> roots;
    // UIRoot comes first, so it wins where a launcher canvas has an active object on the same
    // path. While it does not exist, the canvases are searched alone.
    if (const Ref<Object> root = world.FindByName("UIRoot")) roots.push_back(root);
    for (int i = 0; i < world.root_count(); ++i) {
        if (world.root(i).name() == kLauncherCanvas) roots.push_back(world.root(i));
    }
    return roots;
}

bool Driver::IsShown(std::string_view path) const {
    const Ref<Object> object = Find(path);
    return object && object->active_in_hierarchy();
}

std::string Driver::Text(std::string_view path) const {
    // IsShown also guards the dereference of Find. A hidden object and one without text end in the
    // same error.
    const auto text = IsShown(path) ? engine::ui::TextOf(*Find(path)) : std::nullopt;
    if (!text) throw DriverError(fmt::format("{} shows no text. On screen:\n{}", path, Tree()));
    return *text;
}

std::string Driver::Tree(std::string_view path) const {
    std::string lines;
    if (path.empty()) {
        for (const Ref<Object>& root : Roots()) Describe(*root, 0, lines);
        return lines;
    }
    const Ref<Object> top = Find(path);
    // Only a missing object is an error; a hidden one gives an empty string.
    if (!top) throw DriverError(fmt::format("there is no {}", path));
    Describe(*top, 0, lines);
    return lines;
}

Vec2 Driver::PixelOf(std::string_view path) {
    std::optional<Vec2> pixel;
    const auto is_reachable = [&] {
        const Ref<Object> object = Find(path);
        // Each test overwrites the pixel, so when WaitUntil returns it holds the place found after
        // the latest frame. If none is found, WaitUntil throws and the dereference below is not
        // reached.
        pixel = object ? engine::ui::ReachablePixel(*object) : std::nullopt;
        return pixel.has_value();
    };
    WaitUntil(fmt::format("{} to take a click", path), is_reachable, kSlideInSeconds);
    return *pixel;
}

void Driver::Click(std::string_view path) {
    const Vec2 pixel = PixelOf(path);
    // Within one frame, so that nothing slides away between the press and the release.
    Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, Phase::kDown, pixel});
    Point(Phase::kUp, pixel);
}

void Driver::Drag(std::string_view path, Vec2 distance) {
    const Vec2 from = PixelOf(path);
    const Vec2 to = from + distance * engine::ui::Root::pixels_per_unit();
    // Eight frames in all: the press, six moves and the release. At 2 pixels per unit, a drag of
    // 60 units covers 120 pixels, 20 with each move.
    Point(Phase::kDown, from);
    for (int i = 1; i <= kDragFrames; ++i)
        Point(Phase::kMove, engine::Lerp(from, to, static_cast<float>(i) / kDragFrames));
    Point(Phase::kUp, to);
}

void Driver::Type(std::string_view path, std::string_view text) {
    Click(path);
    Input& input = Input::Current();
    // The click may put the cursor anywhere in the text, and backspace deletes only what stands
    // before it.
    TapKey(Key::kEnd);
    // Counts code points, not bytes: `né` has three bytes but needs two backspaces. The presses
    // queue up without releases between them, as when a key is held, and one frame takes them in
    // together with the new text.
    for (std::size_t left = engine::DecodeUtf8(Text(path)).size(); left > 0; --left) {
        input.Push(engine::KeyEvent{Key::kBackspace, true});
    }
    input.Push(engine::KeyEvent{Key::kBackspace, false});
    input.Push(engine::TextEvent{std::string(text)});
    Step();
}

void Driver::SetKey(Key key, bool down) {
    Input::Current().Push(engine::KeyEvent{key, down});
    Step();
}

// Takes two frames, so that the program sees the key down in one before it is up in the next.
void Driver::TapKey(Key key) {
    SetKey(key, true);
    SetKey(key, false);
}

void Driver::Point(Phase phase, Vec2 pixel, int pointer) {
    Input::Current().Push(engine::PointerEvent{pointer, phase, pixel});
    Step();
}

void Driver::Shot(const std::string& file) {
    // Captures without a step, so input pushed since the last frame has no effect on the picture
    // yet.
    engine::io::WriteFile(file, engine::desktop::EncodePng(application_.platform().Capture()));
}

}  // namespace test
