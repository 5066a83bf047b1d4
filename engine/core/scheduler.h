#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/routine.h"

namespace engine {

/// Keeps the started routines and resumes them when their waits are over.
class Scheduler {
public:
    /// Runs the routine to its first wait.
    RoutineId Start(Owner owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(Owner owner);
    bool IsRunning(RoutineId id) const;

    void ResumeDue();
    void ResumeAtEndOfFrame();
    /// Frees the routines that are over, stopped or orphaned. Never called from inside one.
    void Sweep();

private:
    struct Task {
        RoutineId id;
        Owner owner;
        Routine routine;
        RoutineCursor cursor;
        std::int64_t waiting_since_frame = 0;
        bool over = false;

        bool IsLive() const { return !over && owner.IsAlive(); }
    };

    static bool AdvanceWait(Task& task);
    static void Resume(Task& task);

    std::vector<std::unique_ptr<Task>> tasks_;
    std::uint64_t last_id_ = 0;
};

}  // namespace engine
