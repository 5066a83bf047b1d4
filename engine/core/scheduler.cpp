/*
 * Each started routine becomes a task that runs at once up to its first wait and is resumed when
 * that wait is over. Nested routines share the task's cursor, so the innermost one is resumed.
 * Stopping or finishing only marks a task; Sweep destroys it later, which lets a running routine
 * stop itself.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/time.h"

namespace engine {

RoutineId Scheduler::Start(Owner owner, Routine routine) {
    if (!owner.IsAlive()) return RoutineId::kNone;
    const Routine::Frame frame = routine.frame_;
    Task& task = *tasks_.emplace_back(
        std::make_unique<Task>(Task{RoutineId{++last_id_}, owner, std::move(routine), RoutineCursor{frame}}));
    // Needed before the first Resume, as a wait writes through this pointer. The task is on the
    // heap, so the address survives growth of the list.
    frame.promise().cursor = &task.cursor;
    Resume(task);
    return task.id;
}

void Scheduler::Stop(RoutineId id) {
    for (const auto& task : tasks_) task->over |= task->id == id;
}

void Scheduler::StopAll(Owner owner) {
    for (const auto& task : tasks_) task->over |= task->owner == owner;
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::ranges::any_of(tasks_, [id](const auto& task) { return task->id == id && task->IsLive(); });
}

void Scheduler::ResumeDue() {
    // A resumed routine may start others, so the loop goes by index and leaves out tasks added
    // meanwhile.
    for (std::size_t i = 0, count = tasks_.size(); i < count; ++i) {
        Task& task = *tasks_[i];
        if (task.IsLive() && AdvanceWait(task)) Resume(task);
    }
}

void Scheduler::ResumeAtEndOfFrame() {
    for (std::size_t i = 0, count = tasks_.size(); i < count; ++i) {
        Task& task = *tasks_[i];
        if (task.IsLive() && task.cursor.wait.kind == Wait::Kind::kEndOfFrame) Resume(task);
    }
}

void Scheduler::Sweep() {
    // A routine's locals may start or stop others as they are destroyed, so the list is settled first.
    std::vector<std::unique_ptr<Task>> finished;
    for (auto& task : tasks_) {
        if (!task->IsLive()) finished.push_back(std::move(task));
    }
    std::erase(tasks_, nullptr);
}

bool Scheduler::AdvanceWait(Task& task) {
    if (task.waiting_since_frame == Time::frame()) return false;
    Wait& wait = task.cursor.wait;
    switch (wait.kind) {
        case Wait::Kind::kNextFrame:
            return true;
        // The remainder is kept in the cursor: 0.5 s with deltas of 0.2 leaves 0.3, then 0.1, and
        // resumes on the third frame.
        case Wait::Kind::kSeconds:
            return (wait.seconds -= Time::delta()) <= 0;
        case Wait::Kind::kRealSeconds:
            return (wait.seconds -= Time::real_delta()) <= 0;
        case Wait::Kind::kEndOfFrame:
            break;
    }
    return false;
}

void Scheduler::Resume(Task& task) {
    task.waiting_since_frame = Time::frame();
    task.cursor.innermost.resume();
    // Tests the outermost routine, since the innermost may end while its callers still have work.
    if (!task.routine.frame_.done()) return;
    task.over = true;
    Guard("a routine", [&] { task.routine.await_resume(); });
}

}  // namespace engine
