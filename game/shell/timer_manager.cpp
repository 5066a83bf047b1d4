/*
 * Advances named timers once a frame, one-shots before repeating ones, and runs the actions that
 * are due. Each step works on a snapshot of its map, so an action may add or remove timers; one
 * added during a step is first counted in a later snapshot.
 */
#include "game/shell/timer_manager.h"

#include <vector>

#include "engine/core/guard.h"
#include "engine/core/time.h"

namespace game {
namespace {

/// Drops the timers whose owner is gone and returns the rest.
template <class Timer>
std::vector<std::shared_ptr<Timer>> Snapshot(std::map<std::string, std::shared_ptr<Timer>>& timers) {
    // An action that tests false counts as ownerless, so a timer added with an empty action is
    // dropped here too.
    std::erase_if(timers, [](const auto& entry) { return !entry.second->func; });
    std::vector<std::shared_ptr<Timer>> snapshot;
    snapshot.reserve(timers.size());
    for (const auto& [name, timer] : timers) snapshot.push_back(timer);
    return snapshot;
}

}  // namespace

void TimerManager::AddTimer(const std::string& name, Action ac, float time) {
    // A new object, so replacing a timer also restarts its count from zero.
    m_timersubs[name] = std::make_shared<TimerSub>(TimerSub{name, time, std::move(ac)});
}

void TimerManager::AddRepeatTimer(const std::string& name, Action ac, float time, float rep) {
    m_timerresubs[name] = std::make_shared<TimerRepeatSub>(TimerRepeatSub{name, time, rep, std::move(ac)});
}

void TimerManager::OnUpdate() {
    StepOneShots();
    StepRepeating();
}

void TimerManager::StepOneShots() {
    std::vector<std::string> finished;
    for (const auto& timer : Snapshot(m_timersubs)) {
        timer->n += engine::Time::delta();
        // With a time of 1 and frames of 0.5 s, the action runs on the third frame, at 1.5.
        if (timer->n <= timer->time) continue;
        engine::Guard("a timer", timer->func);
        finished.push_back(timer->name);
    }
    for (const std::string& name : finished) RemoveTimer(name);
}

void TimerManager::StepRepeating() {
    for (const auto& timer : Snapshot(m_timerresubs)) {
        timer->n += engine::Time::delta();
        if (timer->n <= (timer->first ? timer->time : timer->repeatRate)) continue;
        // Reset before the action runs. The excess is dropped: at a rate of 1, a run at 1.3 starts
        // the next count from 0, not 0.3.
        timer->n = 0;
        timer->first = false;
        engine::Guard("a repeating timer", timer->func);
    }
}

}  // namespace game
