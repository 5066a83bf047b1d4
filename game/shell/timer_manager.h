#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/shell/server_clock.h"
#include "game/shell/singleton.h"

namespace game {

struct TimerSub {
    std::string name;
    float time = 0;
    Action func;
    float n = 0;  ///< Seconds elapsed.
};

struct TimerRepeatSub {
    std::string name;
    float time = 0;  ///< The first delay.
    float repeatRate = 0;
    Action func;
    float n = 0;  ///< Seconds since the last run.
    bool first = true;
};

/// Named timers on scaled frame time, and the server clock. A timer runs once *more* than its time has
/// passed, and ends with the owner of its action. One-shot and repeating timers have separate names.
class TimerManager : public SceneSingleton<TimerManager>, public ServerClock {
public:
    /// Replaces a timer of that name. One that has run is removed by name at the end of the step, so a timer
    /// cannot re-arm itself: use a new name for each link of a chain.
    void AddTimer(const std::string& name, Action ac, float time);
    void RemoveTimer(const std::string& name) { m_timersubs.erase(name); }

    /// Runs after `time`, then every `rep` seconds; at most once a frame, and lateness is not made up.
    void AddRepeatTimer(const std::string& name, Action ac, float time, float rep);
    void RemoveRepeatTimer(const std::string& name) { m_timerresubs.erase(name); }

private:
    void OnUpdate() override;
    void StepOneShots();
    void StepRepeating();

    // Shared with each step's snapshot: a timer removed during a step still finishes that step.
    std::map<std::string, std::shared_ptr<TimerSub>> m_timersubs;
    std::map<std::string, std::shared_ptr<TimerRepeatSub>> m_timerresubs;
};

}  // namespace game
