#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "host/core/action.h"
#include "host/core/contacts.h"
#include "host/core/main_thread_queue.h"
#include "host/core/schedules.h"
#include "host/core/value.h"

namespace Tavrin {

/// The engine notifications that an object's hub hands to the listeners registered for them.
enum class EngineEventNames : std::int32_t {
    TriggerExit2D = 0,
    TriggerExit = 1,
    TriggerEnter2D = 2,
    TriggerEnter = 3,
    PointerUpAsButton = 4,
    PointerUp = 5,
    PointerOver = 6,
    PointerExit = 7,
    PointerEnter = 8,
    PointerDrag = 9,
    PointerDown = 10,
    Enabled = 11,
    EditorDrawSelected = 12,
    EditorDraw = 13,
    Disabled = 14,
    CharacterControllerHit = 15,
    CollisionExit2D = 16,
    CollisionExit = 17,
    CollisionEnter2D = 18,
    CollisionEnter = 19,
    BecameVisible = 20,
    BecameInvisible = 21,
    ApplicationQuit = 22,
    ApplicationFocus = 23,
    Destroyed = 24,
};

/// The launcher's contact with the frame loop. One persistent instance, the pump, runs the each-frame,
/// fixed-step and after-frame callbacks, the schedules and countdowns, the actions other threads queue for
/// the main thread, waits and routines. The same component on any other object routes that object's engine
/// notifications to listeners.
class FrameHub : public engine::Component, public ContactReceiver {
public:
    using Callback = Action<void()>;
    using Listener = Action<void(Value)>;

    /// The pump, made on first use on the main thread.
    static FrameHub& instance();

    /// Each of these first takes the callback out of all three lists, so it runs in one, once.
    static void AddUpdate(Callback callback);
    static void AddFixedUpdate(Callback callback);
    static void AddLate(Callback callback);
    static void RemoveCallback(const Callback& callback);

    /// Real time since start.
    static std::shared_ptr<ScheduleCancelToken> Scheduled(float seconds, Callback action);
    static std::shared_ptr<ScheduleCancelToken> Countdown(int time, int interval, bool isadd,
                                                          Action<void(int)> callback);
    /// Scaled time.
    static void Wait(float seconds, Callback action);
    /// After this frame has been drawn.
    static void WaitFrameEnd(Callback action);
    static engine::RoutineId OnStartCoroutine(engine::Routine routine);
    static void OnStopCoroutine(engine::RoutineId handle);
    static bool IsRunning(engine::RoutineId handle);

    /// The one operation any thread may call.
    static void RunningInMainThread(Callback action);

    using RoutineHook = Action<void(engine::RoutineId)>;
    static void RegisterConroutineStartu(Action<void()> start, RoutineHook stop);
    static void UnregisterConroutineStartu();

    /// A null object does nothing; an object without a hub gets one.
    static void AddEngineEventListener(engine::Ref<engine::Object> object, EngineEventNames kind,
                                       Listener listener);
    static void ListenDestory(engine::Ref<engine::Object> object, Callback action);
    template <class T>
    static void ListenDestory(engine::Ref<engine::Object> object, Action<void(T)> action, T args) {
        ListenDestory(object, Callback::Adapt(action, [action, args] { action(args); }));
    }

    /// Calls this object's listeners of the kind; one that throws is logged and ends the notification.
    void TriggerEngineEvent(EngineEventNames kind, const Value& args);

    /// Contacts of this hub's object reach its listeners as collision and trigger notifications.
    void OnContact(ContactPhase phase, bool trigger, Collider& other) override;

    /// What the platform reports to every hub.
    void OnApplicationQuit();
    void OnApplicationFocus(bool focus);

    /// Plain subscription to the three lists, without the single-entry rule.
    std::vector<Callback> late, update, fixedUpdate;
    std::vector<Action<void(Value)>> Collision2D_stay, Collision_stay, Collider_stay, Collider2D_stay;

    std::map<EngineEventNames, std::vector<Listener>> callbackList;
    std::vector<std::shared_ptr<CountDownSchedule>> countdowns;
    std::vector<std::shared_ptr<ISchedule>> schedules;

    static inline Action<void()> conoutineStartup;
    static inline RoutineHook conoutineStopup;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

    static inline engine::Ref<FrameHub> instance_;
    static const bool kReset;

    // Shared by every thread: the only state of the pump that is. Never destroyed, since a socket thread may
    // still hand over work while the program's statics are torn down.
    static inline MainThreadQueue& inMainThread = *new MainThreadQueue;
};

}  // namespace Tavrin
