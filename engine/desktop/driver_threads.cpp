#include "engine/desktop/driver_threads.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace engine::desktop {
namespace {

std::vector<pid_t> ThreadsNow() {
    std::vector<pid_t> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const std::string name = entry.path().filename().string();
        pid_t id = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), id).ec == std::errc())
            threads.push_back(id);
    }
    std::ranges::sort(threads);
    return threads;
}

}  // namespace

DriverThreads::DriverThreads() : before_(ThreadsNow()) {}

void DriverThreads::Started() {
    threads_.clear();
    std::ranges::set_difference(ThreadsNow(), before_, std::back_inserter(threads_));
}

void DriverThreads::KeepBeside(bool beside) {
    // The calling thread moves from core to core between frames, and they follow it.
    const int core = beside ? sched_getcpu() : -1;
    if (core == core_) return;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (core >= 0) {
        CPU_SET(core, &cores);
    } else if (sched_getaffinity(0, sizeof cores, &cores) != 0) {
        return;
    }
    // One that has ended since is let go.
    std::erase_if(threads_, [&](pid_t thread) {
        return sched_setaffinity(thread, sizeof cores, &cores) != 0 && errno == ESRCH;
    });
    core_ = core;
}

}  // namespace engine::desktop
