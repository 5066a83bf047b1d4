#pragma once

#include <memory>
#include <string>

#include "host/core/frame_hub.h"

/// The frame pump and its schedules.
namespace Tavrin::Client::Tools {

using Callback = FrameHub::Callback;

/// Real time since start.
std::shared_ptr<ScheduleCancelToken> Scheduled(float seconds, Callback action);
std::shared_ptr<ScheduleCancelToken> Countdown(int time, int interval, bool isadd,
                                               Action<void(int)> callback);
/// Scaled time.
void Wait(float seconds, Callback action);
void WaitFrameEnd(Callback action);

void AddUpdate(Callback action);
void AddFixedUpdate(Callback action);
void LateUpdate(Callback action);
void RemoveCallback(const Callback& action);

engine::RoutineId StartCoroutine(engine::Routine routine);
void StopCoroutine(engine::RoutineId handle);
void RegisterConroutineStartu(Action<void()> start, FrameHub::RoutineHook stop);
void ClearConroutineStartup();

void DestroyCallback(engine::Ref<engine::Object> object, Callback action);
template <class T>
void DestroyCallback(engine::Ref<engine::Object> object, Action<void(T)> action, T value) {
    FrameHub::ListenDestory<T>(object, std::move(action), std::move(value));
}
void EngineEventListener(engine::Ref<engine::Object> object, EngineEventNames kind,
                         FrameHub::Listener callback);

/// Any thread.
void RunningInMainThread(Callback action);
template <class T>
void RunningInMainThread(Action<void(T)> action, T value) {
    RunningInMainThread(Callback::Adapt(action, [action, value] { action(value); }));
}

/// Lower-case hexadecimal SHA-256 of the text's UTF-8 bytes.
std::string Sha256(const std::string& text);

}  // namespace Tavrin::Client::Tools
