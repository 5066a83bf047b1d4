#pragma once

#include <memory>
#include <queue>

namespace Tavrin::Execute {

/// A queue of jobs that is emptied without running them.
class UnsafeRunnable {
public:
    struct Job {
        virtual ~Job() = default;
        virtual void Execute() = 0;
    };

    void Execute(std::shared_ptr<Job> job) { Jobs.push(std::move(job)); }
    void DoRunning() {
        while (!Jobs.empty()) Jobs.pop();
    }

    std::queue<std::shared_ptr<Job>> Jobs;
};

}  // namespace Tavrin::Execute
