#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace test {

/// One of the build's programs, running as a child. It never outlives this object, nor a test that crashes.
class Process {
public:
    using Arguments = std::vector<std::string>;
    /// Only a failing test waits this long.
    static constexpr std::chrono::seconds kPatience{120};

    Process(std::string program, const Arguments& arguments);
    Process(const Process&) = delete;
    ~Process();

    pid_t id() const { return id_; }
    /// Standard output and error so far.
    std::string output() const;
    void Send(std::string_view input);

    /// Throws, quoting the output, when the program ends or patience runs out first.
    void WaitUntil(std::string_view what, const std::function<bool()>& condition,
                   std::chrono::seconds patience = kPatience);
    void AwaitOutput(const std::string& text, std::chrono::seconds patience = kPatience);
    /// The exit code, or minus the signal that ended it.
    int AwaitExit(std::chrono::seconds patience = kPatience);

    void Signal(int signal);
    /// SIGSTOP; returns once every one of its threads has stopped. The signal alone only asks: the threads
    /// that were not woken by it run on until the one that was gets the processor and stops them all.
    void Pause();
    /// SIGKILL; returns once it is gone.
    void Kill();

private:
    bool HasEnded(bool wait = false);

    const std::string program_;
    const TempFolder folder_;
    const std::string output_file_ = folder_.Write("output", "");
    int input_ = -1;
    pid_t id_ = 0;
    std::optional<int> exit_code_;
};

}  // namespace test
