#pragma once

#include <sys/resource.h>

#include <csignal>

namespace test {

/// The disk as full as it gets for this process: a file may grow to no more than `most` bytes. A write past
/// that fails as on a full disk (and raises a signal that kills the process unless ignored).
class FullDisk {
public:
    explicit FullDisk(rlim_t most) {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit full{.rlim_cur = most, .rlim_max = before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    FullDisk(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

}  // namespace test
