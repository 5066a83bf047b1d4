#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "host/core/runnable.h"

namespace Tavrin::Execute {

/// A task whose steps run side by side. Its waiters resume once they have all ended; then its finishing
/// steps run one after another, and the task completes and leaves the registry at once.
class ParallelRunnable : public Runnable<> {
public:
    /// Adds a step that runs side by side with the others. One added after the start starts at once.
    Runnable& Execute(RoutineFactory step) override;
    /// Adds a step that runs after all the side-by-side steps, in order.
    ParallelRunnable& DoFinish(RoutineFactory step);

    bool CheckCompleted() const override;
    engine::Routine DoRunning() override;
    void Dispose() override;

    static engine::Routine OnStartRunnig(std::shared_ptr<Running> step);

    std::vector<std::shared_ptr<Running>> untils;
    std::deque<std::shared_ptr<Running>> finishs;

private:
    static engine::Routine RunAll(std::shared_ptr<ParallelRunnable> task);
    static engine::Routine RunSide(std::shared_ptr<ParallelRunnable> task, std::shared_ptr<Running> step);

    bool started_ = false;
};

}  // namespace Tavrin::Execute
