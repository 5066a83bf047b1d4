#include "host/core/client_tools.h"

#include "engine/io/digest.h"

namespace Tavrin::Client::Tools {

std::shared_ptr<ScheduleCancelToken> Scheduled(float seconds, Callback action) {
    return FrameHub::Scheduled(seconds, std::move(action));
}
std::shared_ptr<ScheduleCancelToken> Countdown(int time, int interval, bool isadd,
                                               Action<void(int)> callback) {
    return FrameHub::Countdown(time, interval, isadd, std::move(callback));
}
void Wait(float seconds, Callback action) { FrameHub::Wait(seconds, std::move(action)); }
void WaitFrameEnd(Callback action) { FrameHub::WaitFrameEnd(std::move(action)); }

void AddUpdate(Callback action) { FrameHub::AddUpdate(std::move(action)); }
void AddFixedUpdate(Callback action) { FrameHub::AddFixedUpdate(std::move(action)); }
void LateUpdate(Callback action) { FrameHub::AddLate(std::move(action)); }
void RemoveCallback(const Callback& action) { FrameHub::RemoveCallback(action); }

engine::RoutineId StartCoroutine(engine::Routine routine) {
    return FrameHub::OnStartCoroutine(std::move(routine));
}
void StopCoroutine(engine::RoutineId handle) { FrameHub::OnStopCoroutine(handle); }
void RegisterConroutineStartu(Action<void()> start, FrameHub::RoutineHook stop) {
    FrameHub::RegisterConroutineStartu(std::move(start), std::move(stop));
}
void ClearConroutineStartup() { FrameHub::UnregisterConroutineStartu(); }

void DestroyCallback(engine::Ref<engine::Object> object, Callback action) {
    FrameHub::ListenDestory(object, std::move(action));
}
void EngineEventListener(engine::Ref<engine::Object> object, EngineEventNames kind,
                         FrameHub::Listener callback) {
    FrameHub::AddEngineEventListener(object, kind, std::move(callback));
}

void RunningInMainThread(Callback action) { FrameHub::RunningInMainThread(std::move(action)); }

std::string Sha256(const std::string& text) { return engine::io::Sha256Hex(text); }

}  // namespace Tavrin::Client::Tools
