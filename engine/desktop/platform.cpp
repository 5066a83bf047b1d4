#include "engine/desktop/platform.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/desktop/driver_threads.h"
#include "engine/desktop/frame_composer.h"
#include "engine/desktop/frame_pacer.h"
#include "engine/desktop/input_pump.h"
#include "engine/desktop/loader_tables.h"
#include "engine/desktop/sound_output.h"
#include "engine/scene/snapshot.h"
#include "engine/ui/picture_room.h"

namespace engine::desktop {
namespace {

using Clock = std::chrono::steady_clock;

/// A longer stall, such as the machine sleeping, counts as this many seconds.
constexpr float kLongestFrame = 1.0f / 3;
/// Blocks of this size and more get pages of their own, which go back to the system once freed. Left to
/// itself, the C library raises that bar to the largest block freed so far: after a mesh lets go of
/// megabytes of vertices, the driver's framebuffers and textures would stay in the heap for good.
constexpr int kLeastMappedBlock = 1 << 20;

/// Free room at the top of the heap goes back to the system only beyond this. The software renderer frees
/// some hundreds of kilobytes once a frame is drawn and takes them again for the next: with less, every
/// frame shrank the heap and grew it again, and the system flushed the memory maps of the cores that run the
/// program's threads as it shrank and cleared each page that came back.
constexpr int kLeastReturnedTop = 2 << 20;

/// Sets those bars, before the driver allocates anything.
struct LargeBlocksApart {
    LargeBlocksApart() {
        mallopt(M_MMAP_THRESHOLD, kLeastMappedBlock);
        mallopt(M_TRIM_THRESHOLD, kLeastReturnedTop);
    }
};

}  // namespace

struct Platform::Devices {
    explicit Devices(const WindowOptions& options) : window(options) {
        driver_threads.Started();
        if (!options.off_screen) sound.emplace();
    }

    LargeBlocksApart heap;
    DriverThreads driver_threads;
    Window window;
    InputPump input{window};
    FrameComposer composer{window.keeps_frames(), driver_threads};
    std::optional<SoundOutput> sound;
    FramePacer pacer;
    Clock::time_point last_frame = Clock::now();
    /// Whether the window has a frame drawn that it has not shown yet.
    bool unshown = false;
};

Platform::Platform(const WindowOptions& options) : devices_(std::make_unique<Devices>(options)) {
    // Every shader of ours is built by now. The driver keeps its compiler's own library of functions for
    // the next, some megabytes, unless told to let go; one compiled later has it built again.
    glReleaseShaderCompiler();
    // The driver and every library it needs are loaded by now.
    ReleaseLoaderTables();
    SetSnapshotMaker([this](const Camera& camera, int width, int height) {
        // It draws where the last frame waits to be shown.
        ShowDrawn();
        return devices_->composer.Snapshot(camera, width, height);
    });
    ui::PictureRoom::SetPreparer([this](const Object& tree) { devices_->composer.PrepareInterface(tree); });
}

Platform::~Platform() {
    ui::PictureRoom::SetPreparer(nullptr);
    SetSnapshotMaker(nullptr);
}

void Platform::RunFrame() {
    // A scene load holds up the start of the frame: the frame still waiting to be shown, as like as not the
    // loading screen, is shown before it rather than after.
    if (World::Current().scene_load_waiting()) ShowDrawn();
    PumpInput();
    const Clock::time_point now = Clock::now();
    const std::chrono::duration<float> elapsed = now - std::exchange(devices_->last_frame, now);
    World::Current().Tick(std::min(elapsed.count(), kLongestFrame), [this] {
        if (devices_->sound) devices_->sound->Update();
        Draw(/*awaited=*/devices_->pacer.Sleeps(Time::target_frame_rate()));
    });
    // A frame on time is shown before the pause. A late one waits for the next, whose step and gathering run
    // while the driver's threads finish it, and which shows it before drawing.
    if (devices_->pacer.Sleeps(Time::target_frame_rate())) ShowDrawn();
    devices_->pacer.Wait(Time::target_frame_rate());
}

void Platform::PumpInput() { devices_->input.Pump(); }

void Platform::Draw(bool awaited) {
    devices_->composer.Prepare(/*exact=*/false);
    ShowDrawn();
    devices_->composer.Draw(awaited);
    devices_->window.HandOver();
    devices_->unshown = true;
}

void Platform::ShowDrawn() {
    if (std::exchange(devices_->unshown, false)) devices_->window.Present();
}

Image Platform::Capture() {
    devices_->composer.Prepare(/*exact=*/true);
    ShowDrawn();
    devices_->composer.Draw(/*awaited=*/true);
    return FrameComposer::ReadBack();
}

const SceneStatistics& Platform::statistics() const { return devices_->composer.statistics(); }

}  // namespace engine::desktop
