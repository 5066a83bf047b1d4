#pragma once

#include <sys/types.h>

#include <vector>

namespace engine::desktop {

/// The threads that the graphics driver starts for itself. The software renderer wakes every one of its
/// threads for each frame that it is handed, on whatever cores they last ran on. For a frame with little to
/// draw, waking them there and fetching the frame's triangles into those cores' caches costs more than the
/// drawing: such a frame is better drawn on the core of the thread that hands it over and waits for it.
class DriverThreads {
public:
    /// Notes the threads that run before the driver starts.
    DriverThreads();
    DriverThreads(const DriverThreads&) = delete;
    DriverThreads& operator=(const DriverThreads&) = delete;

    /// Takes the threads that started since as the driver's, and makes them yield to the calling thread.
    void Started();
    /// Keeps the driver's threads on the core that the calling thread runs on now, where they run only once
    /// it waits, or lets them run on any that it may run on, woken as any thread is.
    void KeepBeside(bool beside);

    /// By id, as far as they still ran when last kept or let go.
    const std::vector<pid_t>& threads() const { return threads_; }

private:
    std::vector<pid_t> before_;
    std::vector<pid_t> threads_;
    int core_ = -1;  ///< The one that they are kept on, while they are.
};

}  // namespace engine::desktop
