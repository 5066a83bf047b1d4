#include "engine/desktop/driver_threads.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace engine::desktop {
namespace {

/// How much more nice the driver's threads are than the program's own. A frame waits on the thread that
/// hands it over, not on them: where they and that thread outnumber the cores, as on four, one of them woken
/// on its core took the core from it, and the rest of the frame was handed over late.
constexpr int kDriverNiceness = 10;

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
    // Only a privileged program may make a thread less nice again, so this holds from now on.
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return;
    for (const pid_t thread : threads_)
        setpriority(PRIO_PROCESS, static_cast<id_t>(thread), own + kDriverNiceness);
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
    // On the caller's core, a thread that the driver wakes would take the core at once, find the lock that
    // it was woken with still held, and give the core back: twice for each thread at every hand-over. As a
    // batch thread it waits instead until the caller waits for it. Let go, they are woken as any thread is.
    const bool turns = (core >= 0) != (core_ >= 0);
    const sched_param none{};
    const auto gone = [](int result) { return result != 0 && errno == ESRCH; };
    // One that has ended since is let go.
    std::erase_if(threads_, [&](pid_t thread) {
        return gone(sched_setaffinity(thread, sizeof cores, &cores)) ||
               (turns && gone(sched_setscheduler(thread, core >= 0 ? SCHED_BATCH : SCHED_OTHER, &none)));
    });
    core_ = core;
}

}  // namespace engine::desktop
