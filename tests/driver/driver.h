#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "engine/core/guard.h"
#include "engine/core/input.h"

namespace test {

/// A command that a player could not have carried out, or an exception that reached the frame loop.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Plays the real program off screen, through its real input path. Paths start below "UIRoot".
///
/// Frames are always 1/30 s of game time. They run as fast as they can, but however busy the machine is, game
/// time never outruns the embedded server: no frame starts until the requests sent so far are answered. While
/// the game starts up, signs in, waits behind its mask or plays online, the driver keeps real time, as
/// servers do. The program's calendar and its embedded server's follow game time, unless the options give the
/// server a clock: a minute that a test steps through is a minute to both, as it is for a player. It starts
/// from the wall clock and never runs back, not even when a test starts the program again.
class Driver {
public:
    static constexpr float kFrame = 1.0f / 30;
    /// Seconds of game time.
    static constexpr float kPatience = 30;

    explicit Driver(const app::Options& options);
    ~Driver();
    Driver(const Driver&) = delete;
    /// The embedded server's calendar in game time: milliseconds since 1970 UTC.
    static std::uint64_t GameClock();

    app::Application& application() { return application_; }
    /// The exceptions reported so far no longer fail the next step.
    void ForgiveExceptions() { exceptions_before_ = engine::ReportedExceptionCount(); }

    void Step(int frames = 1);
    /// To the nearest frame: seconds are never below zero here.
    void StepSeconds(float seconds) {
        Step(static_cast<int>(seconds / kFrame + 0.5f));  // NOLINT(bugprone-incorrect-roundings)
    }
    /// Steps until the condition holds. `what` names it in the error.
    void WaitUntil(std::string_view what, const std::function<bool()>& condition, float seconds = kPatience);
    /// Steps at the pace of real time until the condition holds: for what a server does in its own time, such
    /// as matching players.
    void AwaitInRealTime(std::string_view what, const std::function<bool()>& condition,
                         std::chrono::seconds patience);
    /// Until the object is active.
    void Wait(std::string_view path, float seconds = kPatience);
    void WaitGone(std::string_view path, float seconds = kPatience);

    /// Where several objects share the path, the first active one.
    engine::Ref<engine::Object> Find(std::string_view path) const;
    /// Where paths start: "UIRoot", then the launcher's canvases, one per depth.
    std::vector<engine::Ref<engine::Object>> Roots() const;
    bool IsShown(std::string_view path) const;
    /// Of an active label or input, with its markup.
    std::string Text(std::string_view path) const;
    /// A line for each active object, with its text and whether it takes clicks.
    std::string Tree(std::string_view path = {}) const;

    /// Allows a moment for the object to slide in, then fails if it is hidden or covered.
    void Click(std::string_view path);
    /// In interface units, over a few frames.
    void Drag(std::string_view path, engine::Vec2 distance);
    /// Replaces what the input holds.
    void Type(std::string_view path, std::string_view text);
    void SetKey(engine::Key key, bool down);
    void TapKey(engine::Key key);
    /// One raw pointer event and the frame that takes it in. Fingers count from 0.
    void Point(engine::PointerEvent::Phase phase, engine::Vec2 pixel, int pointer = engine::kLeftMouseButton);
    /// A pixel at which a press reaches the object, with the same allowance as Click.
    engine::Vec2 PixelOf(std::string_view path);

    /// Draws the current frame into a PNG file.
    void Shot(const std::string& file);

private:
    void AwaitReplies();
    void KeepPace();

    int exceptions_before_;
    const bool plays_game_;  ///< Rather than a lone scene.
    const bool embeds_server_;
    int requests_answered_ = 0;
    app::Application application_;
    std::chrono::steady_clock::time_point frame_due_;
};

}  // namespace test
