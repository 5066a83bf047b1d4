#include "host/core/frame_hub.h"

#include <algorithm>

#include "engine/core/application_events.h"
#include "engine/core/launch_resets.h"
#include "engine/core/world.h"
#include "host/core/client_console.h"
#include "host/core/client_events.h"
#include "host/core/object_notices.h"

namespace Tavrin {

const bool FrameHub::kReset =
    engine::LaunchResets::Keep("FrameHub", conoutineStartup, conoutineStopup, instance_);

namespace {

constexpr std::string_view kRunnerName = "CoroutineRunner";

/// Callbacks added meanwhile wait for the next pass; one taken out meanwhile is skipped, since its owner may
/// be gone with it.
void Invoke(const std::vector<FrameHub::Callback>& list) {
    // A copy: a callback may change the list.
    const auto snapshot = list;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& callback : snapshot) {
        if (callback && std::ranges::find(list, callback) != list.end()) callback();
    }
}

void Invoke(const std::vector<Action<void(Value)>>& list, const Value& argument) {
    // A copy: a callback may change the list.
    const auto snapshot = list;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& callback : snapshot) {
        if (callback) callback(argument);
    }
}

/// The last occurrence, as a multicast list removes it.
void RemoveLast(std::vector<FrameHub::Callback>& list, const FrameHub::Callback& callback) {
    const auto found = std::ranges::find(list.rbegin(), list.rend(), callback);
    if (found != list.rend()) list.erase(std::next(found).base());
}

engine::Routine WaitThen(float seconds, FrameHub::Callback action) {
    co_await engine::Seconds(seconds);
    if (action) action();
}

engine::Routine WaitFrameEndThen(FrameHub::Callback action) {
    co_await engine::EndOfFrame();
    if (action) action();
}

}  // namespace

FrameHub& FrameHub::instance() {
    if (instance_) return *instance_;
    engine::Object& runner = engine::Object::Create(std::string(kRunnerName));
    FrameHub& hub = runner.AddComponent<FrameHub>();
    instance_ = &hub;
    AddEngineEventListener(&runner, EngineEventNames::ApplicationQuit,
                           Listener(&hub, [](const Value&) { Client::Events::Notify("APP_QUIT"); }));
    AddEngineEventListener(
        &runner, EngineEventNames::ApplicationFocus,
        Listener(&hub, [](const Value& focus) { Client::Events::Notify("APP_FOCUS", focus); }));
    runner.KeepAcrossScenes();
    engine::ApplicationEvents::on_quit.Add({&hub, [&hub] { hub.OnApplicationQuit(); }});
    engine::ApplicationEvents::on_focus.Add({&hub, [&hub](bool focus) { hub.OnApplicationFocus(focus); }});
    return hub;
}

void FrameHub::AddUpdate(Callback callback) {
    RemoveCallback(callback);
    instance().update.push_back(std::move(callback));
}

void FrameHub::AddFixedUpdate(Callback callback) {
    RemoveCallback(callback);
    instance().fixedUpdate.push_back(std::move(callback));
}

void FrameHub::AddLate(Callback callback) {
    RemoveCallback(callback);
    instance().late.push_back(std::move(callback));
}

void FrameHub::RemoveCallback(const Callback& callback) {
    FrameHub& hub = instance();
    RemoveLast(hub.update, callback);
    RemoveLast(hub.fixedUpdate, callback);
    RemoveLast(hub.late, callback);
}

std::shared_ptr<ScheduleCancelToken> FrameHub::Scheduled(float seconds, Callback action) {
    auto token = std::make_shared<ScheduleCancelToken>();
    FrameHub& hub = instance();
    hub.schedules.push_back(std::make_shared<IntervalTimeSchedule>(token, seconds, std::move(action)));
    Client::Console::WriteLine(Objects{"Add Schedule", static_cast<int>(hub.schedules.size())});
    return token;
}

std::shared_ptr<ScheduleCancelToken> FrameHub::Countdown(int time, int interval, bool isadd,
                                                         Action<void(int)> callback) {
    auto token = std::make_shared<ScheduleCancelToken>();
    instance().countdowns.push_back(
        std::make_shared<CountDownSchedule>(time, interval, isadd, std::move(callback), token));
    return token;
}

void FrameHub::Wait(float seconds, Callback action) {
    OnStartCoroutine(WaitThen(seconds, std::move(action)));
}

void FrameHub::WaitFrameEnd(Callback action) { OnStartCoroutine(WaitFrameEndThen(std::move(action))); }

engine::RoutineId FrameHub::OnStartCoroutine(engine::Routine routine) {
    return instance().StartRoutine(std::move(routine));
}

void FrameHub::OnStopCoroutine(engine::RoutineId handle) {
    if (handle != engine::RoutineId::kNone && instance_) instance_->StopRoutine(handle);
}

bool FrameHub::IsRunning(engine::RoutineId handle) {
    return handle != engine::RoutineId::kNone && engine::World::Exists() &&
           engine::World::Current().routines().IsRunning(handle);
}

void FrameHub::RunningInMainThread(Callback action) { inMainThread.Push(std::move(action)); }

void FrameHub::RegisterConroutineStartu(Action<void()> start, RoutineHook stop) {
    conoutineStartup = std::move(start);
    conoutineStopup = std::move(stop);
}

void FrameHub::UnregisterConroutineStartu() {
    conoutineStartup = nullptr;
    conoutineStopup = nullptr;
}

void FrameHub::AddEngineEventListener(engine::Ref<engine::Object> object, EngineEventNames kind,
                                      Listener listener) {
    if (!object) return;
    FrameHub& hub = object->GetOrAddComponent<FrameHub>();
    hub.callbackList[kind].push_back(std::move(listener));
    // The pointer and visibility are followed for the objects that listen for them.
    if (ObjectNotices::Follows(kind)) ObjectNotices::Watch(&hub);
}

void FrameHub::ListenDestory(engine::Ref<engine::Object> object, Callback action) {
    AddEngineEventListener(object, EngineEventNames::Destroyed,
                           Listener::Adapt(action, [action](const Value&) {
                               if (action) action();
                           }));
}

void FrameHub::TriggerEngineEvent(EngineEventNames kind, const Value& args) {
    const auto found = callbackList.find(kind);
    if (found == callbackList.end() || found->second.empty()) return;
    Client::Console::Guarded([&] { Invoke(found->second, args); });
}

void FrameHub::OnContact(ContactPhase phase, bool trigger, Collider& other) {
    const Value with = engine::Ref<Collider>(&other);
    switch (phase) {
        case ContactPhase::Enter:
            TriggerEngineEvent(trigger ? EngineEventNames::TriggerEnter : EngineEventNames::CollisionEnter,
                               with);
            break;
        case ContactPhase::Exit:
            TriggerEngineEvent(trigger ? EngineEventNames::TriggerExit : EngineEventNames::CollisionExit,
                               with);
            break;
        case ContactPhase::Stay:
            if (trigger ? !Collider_stay.empty() : !Collision_stay.empty())
                Invoke(trigger ? Collider_stay : Collision_stay, with);
            break;
    }
}

void FrameHub::OnApplicationQuit() { TriggerEngineEvent(EngineEventNames::ApplicationQuit, nullptr); }
void FrameHub::OnApplicationFocus(bool focus) {
    TriggerEngineEvent(EngineEventNames::ApplicationFocus, focus);
}
void FrameHub::OnEnable() { TriggerEngineEvent(EngineEventNames::Enabled, nullptr); }
void FrameHub::OnDisable() { TriggerEngineEvent(EngineEventNames::Disabled, nullptr); }
void FrameHub::OnDestroy() { TriggerEngineEvent(EngineEventNames::Destroyed, nullptr); }

// What throws here is not caught: the frame loop reports it, and the rest of this pass waits for the next
// frame.
void FrameHub::OnUpdate() {
    if (instance_ == this) ObjectNotices::Step();
    if (!update.empty()) Invoke(update);
    if (!schedules.empty()) {
        for (std::size_t i = schedules.size(); i-- > 0;) {
            if (i >= schedules.size()) continue;
            const std::shared_ptr<ISchedule> schedule = schedules[i];
            if (schedule->isCompletion()) {
                schedules.erase(schedules.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            Client::Console::Guarded([&] { schedule->Execute(); });
        }
    }
    if (instance_ == this) inMainThread.Drain();
}

void FrameHub::OnFixedUpdate() {
    Client::Console::Guarded([&] {
        if (!fixedUpdate.empty()) Invoke(fixedUpdate);
        for (std::size_t i = countdowns.size(); i-- > 0;) {
            if (i >= countdowns.size()) continue;
            const std::shared_ptr<CountDownSchedule> countdown = countdowns[i];
            countdown->Execute();
            if (countdown->completed || countdown->isCanceled)
                countdowns.erase(countdowns.begin() + static_cast<std::ptrdiff_t>(i));
        }
    });
}

void FrameHub::OnLateUpdate() {
    if (!late.empty()) Invoke(late);
}

}  // namespace Tavrin
