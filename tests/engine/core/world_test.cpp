/*
 * Checks the order in which the world runs component hooks, routines, events and input within a
 * frame. The Probe appends each hook's name to a shared trace, and a test can plant an action in
 * any hook to destroy, create or throw from there. Tests drive frames with Step or Tick and
 * compare the trace, usually calling Drain first to drop what the set-up wrote.
 */
#include "tests/support/world_test.h"

#include <gmock/gmock.h>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Trace = std::vector<std::string>;

/// Writes down its hooks, and can run an action inside any of them.
class Probe : public Component {
public:
    explicit Probe(Trace& trace) : trace_(trace) {}

    // Keyed by the names that Note writes, such as "update" or "destroy".
    std::map<std::string, std::function<void()>> actions;

    Routine Outer() {
        Note("begin");
        // Waits for the nested routine to end, so "inner" comes before "waited"; an exception
        // thrown in there ends this routine too.
        co_await Inner();
        Note("waited");
        co_await EndOfFrame();
        Note("end of frame");
    }

    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Note("routine");
        }
    }

private:
    Routine Inner() {
        co_await Seconds(0.25f);
        Note("inner");
    }

    void Note(const std::string& hook) {
        // Recorded before the action runs, so a hook whose action throws still shows in the trace.
        trace_.push_back(hook);
        if (actions.contains(hook)) actions[hook]();
    }

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnUpdate() override { Note("update"); }
    void OnAnimate() override { Note("animate"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }

    Trace& trace_;
};

// A base listed before WorldTest, so the trace is built before the world and destroyed after it.
// As a member of WorldLoop it would be gone while probes could still write their last hooks.
struct Traced {
    Trace trace;
};

class WorldLoop : protected Traced, public test::WorldTest {
protected:
    Trace Drain() { return std::exchange(trace, {}); }

    Object& holder = Object::Create("holder");
    // Runs "create" and "enable" at once, so both stand in the trace before a test's body begins.
    Probe& probe = holder.AddComponent<Probe>(trace);
};

TEST_F(WorldLoop, HooksRunInFrameOrder) {
    EXPECT_THAT(Drain(), ElementsAre("create", "enable"));
    probe.StartRoutine(probe.EveryFrame());
    // A frame of no time has no fixed updates.
    Step(1, 0);
    EXPECT_THAT(Drain(), ElementsAre("start", "update", "routine", "animate", "late"));
    // 0.05 seconds hold two fixed steps, which run before the update; the draw callback comes
    // after every late update.
    world_.Tick(0.05f, [&] { trace.push_back("draw"); });
    EXPECT_THAT(Drain(), ElementsAre("fixed", "fixed", "update", "routine", "animate", "late", "draw"));
}

TEST_F(WorldLoop, InactiveObjectsStartOnlyOnceShown) {
    Object& hidden = Object::Create("hidden");
    hidden.SetActive(false);
    holder.SetParent(hidden);
    Step(2);
    // The two frames add nothing: below a hidden parent the probe is disabled and its start is put
    // off.
    EXPECT_THAT(Drain(), ElementsAre("create", "enable", "disable"));
    EXPECT_EQ(hidden.Find("holder"), Ref<Object>(holder));
    hidden.SetActive(true);
    Step(1, 0);
    EXPECT_THAT(Drain(), ElementsAre("enable", "start", "update", "animate", "late"));
}

TEST_F(WorldLoop, AnObjectThatDestroysItselfIsGoneAtOnceAndFinalizedAtFrameEnd) {
    const Ref<Object> child = Object::Create("child", holder);
    // Bound to the probe, so calling it after the probe's destruction does nothing; "callback"
    // never reaches the trace.
    const Callback<> callback(probe, [&] { trace.push_back("callback"); });
    probe.StartRoutine(probe.EveryFrame());
    probe.actions["update"] = [&] {
        holder.Destroy();
        // The child goes with its parent, and its references turn empty in the middle of the hook.
        EXPECT_FALSE(child);
        EXPECT_THROW(child->name(), std::logic_error);
        EXPECT_FALSE(world_.FindByName("holder"));
        callback();
    };
    probe.actions["destroy"] = [&] {
        // While the destroy hook runs, the reference works again, so that a component can still
        // reach its tree to tidy up.
        EXPECT_EQ(child->name(), "child");
        callback();
        Object::Create("late arrival", child);
    };
    Drain();
    Step(2, 0);
    // The routine, animate and late hooks of the same frame are all skipped, and the second frame
    // adds nothing.
    EXPECT_THAT(Drain(), ElementsAre("start", "update", "disable", "destroy"));
    EXPECT_EQ(world_.root_count(), 0);

    // New objects may take the freed places, and an old reference must not come to mean one of
    // them.
    for (int i = 0; i < 8; ++i) Object::Create("reuses a slot");
    EXPECT_FALSE(child);
}

TEST_F(WorldLoop, AScreenClosedAndReopenedInOneHandlerIsFoundAsTheNewOne) {
    Object& interface = Object::Create("interface");
    Object::Create("mask", interface).AddComponent<Probe>(trace);
    probe.actions["update"] = [&] {
        // The old mask is finalized only at the end of the frame, so for a while two objects bear
        // the name and lookups must pass over the dying one.
        interface.Child("mask").Destroy();
        const Object& reopened = Object::Create("mask", interface);
        EXPECT_EQ(interface.Find("mask").get(), &reopened);
        EXPECT_EQ(world_.FindByName("mask").get(), &reopened);
    };
    Step();
    EXPECT_EQ(interface.child_count(), 1);
    EXPECT_EQ(trace.back(), "destroy") << "the closed one still gets its hooks";
}

TEST_F(WorldLoop, DestroyNowRunsTheHooksOnce) {
    Drain();
    holder.DestroyNow();
    // Both hooks run inside the call, without waiting for a frame, and there is no "start" since
    // none had run.
    EXPECT_THAT(Drain(), ElementsAre("disable", "destroy"));
    Step();
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(WorldLoop, AnExceptionEndsOnlyItsOwnCallback) {
    const test::LogCapture log;
    probe.actions["update"] = [] { throw std::runtime_error("slipped on ice"); };
    Drain();
    Step(1, 0);
    EXPECT_THAT(Drain(), ElementsAre("start", "update", "animate", "late"));
    EXPECT_THAT(log.text(), HasSubstr("slipped on ice"));
    expected_exceptions_ = 1;
}

// At half speed each frame of 0.125 counts as 0.0625, so three frames make 0.1875 and the fourth
// reaches the 0.25 that Inner waits for. The probe is disabled, which silences its hooks but not
// its routines.
TEST_F(WorldLoop, RoutinesNestWaitInScaledTimeAndStop) {
    probe.SetEnabled(false);
    Drain();
    Time::SetScale(0.5f);
    probe.StartRoutine(probe.Outer());
    // Starting runs a routine up to its first wait, hence two "begin"; the stopped one never gets
    // to "inner".
    probe.StopRoutine(probe.StartRoutine(probe.Outer()));
    Step(3, 0.125f);
    EXPECT_THAT(Drain(), ElementsAre("begin", "begin"));
    world_.Tick(0.125f, [&] { trace.push_back("draw"); });
    EXPECT_THAT(Drain(), ElementsAre("inner", "waited", "draw", "end of frame"));
}

TEST_F(WorldLoop, AnInnerRoutinesExceptionEndsItsCallers) {
    const test::LogCapture log;
    probe.SetEnabled(false);
    probe.actions["inner"] = [] { throw std::runtime_error("thin ice"); };
    Drain();
    probe.StartRoutine(probe.Outer());
    Step(2, 1);
    EXPECT_THAT(Drain(), ElementsAre("begin", "inner"));
    expected_exceptions_ = 1;
}

Routine DestroyWhenStopped(Ref<Object> object) {
    // Lives in the routine's frame, so stopping the routine destroys it and thereby runs the
    // function that destroys the object.
    const Subscription cleanup([object] { object->Destroy(); });
    co_await Seconds(100);
}

TEST_F(WorldLoop, WhatAStoppedRoutineDestroysStillGetsItsHooks) {
    world_.routines().Stop(world_.routines().Start(kForever, DestroyWhenStopped(holder)));
    Step(1, 0);
    EXPECT_EQ(trace.back(), "destroy");
}

TEST_F(WorldLoop, ListenersMayChangeWhileAnEventIsEmitted) {
    // Held by pointer so that the first listener can destroy the event while it is being emitted.
    auto event = std::make_unique<Event<int>>();
    Subscription second;
    Drain();
    event->Add({probe, [&](int) {
                    second.Cancel();
                    event->Add({probe, [&](int) { trace.push_back("newcomer"); }});
                    event.reset();
                }});
    second = event->Subscribe({probe, [&](int) { trace.push_back("cancelled"); }});
    const Subscription third = event->Subscribe({probe, [&](int n) { trace.push_back(std::to_string(n)); }});
    event->Emit(7);
    // The cancelled listener is skipped and the newcomer not yet called, but the third still hears
    // the 7 although the event is gone.
    EXPECT_THAT(trace, ElementsAre("7"));
}

TEST_F(WorldLoop, AQuickTapKeepsItsEdgeAndItsModifiers) {
    Input& input = Input::Current();
    // Press and release all arrive before one frame. The press must be judged by the modifiers
    // held at that moment, not by those left at the frame's end.
    for (const KeyEvent event :
         {KeyEvent{Key::kAlt, true}, {Key::k1, true}, {Key::k1, false}, {Key::kAlt, false}}) {
        input.Push(event);
    }
    Step();
    EXPECT_TRUE(input.WasPressed(Key::k1, {.alt = true}));
    // Empty modifiers mean that none was held, so this does not match a press with Alt.
    EXPECT_FALSE(input.WasPressed(Key::k1, {}));
    EXPECT_FALSE(input.IsHeld(Key::k1));
    Step();
    EXPECT_FALSE(input.WasPressed(Key::k1));
}

TEST_F(WorldLoop, LosingTheFocusLetsGoOfWhatWasPressedInTheSameFrameSoThatTheNextPressCounts) {
    Input& input = Input::Current();
    input.Push(PointerEvent{-1, PointerEvent::Phase::kDown, Vec2(5, 5)});
    input.Push(KeyEvent{Key::kSpace, true});
    input.ReleaseAll();
    Step();
    EXPECT_FALSE(input.IsPointerHeld(-1));
    EXPECT_FALSE(input.IsHeld(Key::kSpace));

    input.Push(PointerEvent{-1, PointerEvent::Phase::kDown, Vec2(7, 7)});
    // Had the first press stayed held, this one would bring no new edge.
    Step();
    EXPECT_TRUE(input.WasPointerPressed(-1));
    EXPECT_TRUE(input.IsPointerHeld(-1));
    input.ReleaseAll();
    Step();
    EXPECT_FALSE(input.IsPointerHeld(-1));
}

}  // namespace
}  // namespace engine
