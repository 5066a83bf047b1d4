#pragma once

#include <memory>

#include "app/log_file.h"
#include "app/options.h"
#include "engine/core/world.h"
#include "engine/desktop/platform.h"
#include "engine/io/device.h"
#include "localserver/server.h"

namespace app {

/// The whole program: the device's services, the window, the embedded server, the world and the game in it.
/// `glimmock` runs it by the real clock; tests step the very same thing frame by frame. One exists at a time.
class Application {
public:
    /// Launches the game, which comes up during the first frame. Throws a sentence for the player when the
    /// data folder, the display or the server cannot be had.
    explicit Application(const Options& options);
    ~Application();

    /// Plays until the player leaves, and returns the exit code. Needs a display.
    int Run();

    /// One frame of that length. Drawing needs a display.
    void Step(float seconds, bool draw = false);

    /// The player has not left, and start-up has not failed.
    bool running() const { return !world_.quit_requested() && !StartupFailed(); }
    static bool StartupFailed();

    /// Throws when there is no display.
    engine::desktop::Platform& platform();
    /// Throws when the game plays on another server.
    localserver::Server& server();

private:
    void OpenDisplay(const Options& options);
    void Launch(const Options& options);

    // Each outlives those after it.
    engine::io::Device device_;
    LogFile log_;
    std::unique_ptr<localserver::Server> server_;
    engine::World world_;
    std::unique_ptr<engine::desktop::Platform> platform_;
};

}  // namespace app
