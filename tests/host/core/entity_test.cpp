/*
 * Exercises entities and their parts in a stepped world: the store that files entities by world
 * and guid, scene binding, state machines, input, the following camera and contacts. The fixture
 * creates a Stage world for each test; tests add parts, step the host and look at what came of it.
 * Fakes append to one shared trace, which is compared whole, so the order of calls matters as much
 * as their number. Parts rely on others added earlier: contacts and movement need the scene
 * binding first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/scene/animator.h"
#include "host/core/client_game.h"
#include "host/core/client_tools.h"
#include "host/core/entity_components.h"
#include "host/core/fsm.h"
#include "tests/host/support/host_world.h"

namespace Tavrin::Game {
namespace {

// Emptied in the fixture's constructor, so anything a teardown appends is gone before the next
// test reads it.
std::vector<std::string> trace;

struct Part : EntityComponent {
    // Records how many arguments came in, which shows which AddComponent call reached the part.
    void Awake(const Objects& data) override { trace.push_back("awake " + std::to_string(data.size())); }
    void Dispose() override { trace.push_back("dispose part"); }
};
// Derives from Part so that a lookup accepting subclasses would confuse the two. Awake is
// inherited and leaves the same kind of trace line.
struct SpecialPart : Part {
    void Dispose() override { trace.push_back("dispose special"); }
};

// The store files entities under the world's class name, so this is the "Stage" that tests hand to
// ReleaseEntity.
struct Stage : Tavrin::World {};

class EntityTest : public test::HostTest {
protected:
    EntityTest() {
        trace.clear();
        Client::Game::Initialized();
        world_ = Client::Game::CreateWorld<Stage>();
    }

    EntityManager& store() { return EntityManager::instance(); }

    // body is not owned. Releasing the entity's TransformComponent destroys the object, after
    // which this pointer must not be used.
    struct Placed {
        std::shared_ptr<Entity> entity;
        engine::Object* body;
    };

    /// An entity under `guid` with a body at `x` that collides, and a part that hears its contacts.
    Placed Place(std::int32_t guid, float x) {
        engine::Object& body = engine::Object::Create("body" + std::to_string(guid));
        body.AddComponent<Collider>();
        const auto entity = WorldExtension::NewEntity(world_, guid);
        // Has to come before PhysiceComponent, which throws when the entity has no scene binding.
        EntityExtension::AddComponent<TransformComponent>(
            entity, {engine::Ref<engine::Object>(&body), engine::Vec3(x, 0, 0)});
        EntityExtension::AddComponent<PhysiceComponent>(entity);
        return {entity, &body};
    }

    std::shared_ptr<Tavrin::World> world_;
};

TEST_F(EntityTest, AnEntityHoldsOneComponentPerExactClass) {
    const auto entity = WorldExtension::NewEntity(world_);
    EXPECT_NE(entity->guid(), 0);
    const auto first = EntityExtension::AddComponent<Part>(entity, {1});
    // The part already there is returned, but its Awake runs again with the new arguments, hence
    // "awake 2" in the trace.
    const auto again = EntityExtension::AddComponent<Part>(entity, {1, 2});
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->entity, entity);
    EntityExtension::AddComponent<SpecialPart>(entity);
    EXPECT_EQ(EntityExtension::GetComponents(*entity)->size(), 2u);
    EXPECT_EQ(EntityExtension::GetComponent<Part>(*entity), first);
    // By a class given as a value, as by a class named in the code.
    EXPECT_EQ(EntityExtension::GetComponent(*entity, Class::Of<Part>()), first);
    EXPECT_EQ(EntityExtension::AddComponent(entity, Class::Of<Part>(), {1, 2, 3}), first);
    EXPECT_TRUE(EntityExtension::HasComponent(*entity, Class::Of<SpecialPart>()));
    // The entity never had this part; destroying it reports false and changes nothing.
    EXPECT_FALSE(EntityExtension::DestroyComponent(*entity, Class::Of<TransformComponent>()));
    EXPECT_TRUE(store().ReleaseEntity("Stage", entity->guid()));
    EXPECT_FALSE(store().ReleaseEntity("Stage", entity->guid()));
    // Parts are disposed in the order they were added, and the second release disposes nothing
    // again.
    EXPECT_EQ(trace, (std::vector<std::string>{"awake 1", "awake 2", "awake 0", "awake 3", "dispose part",
                                               "dispose special"}));
}

TEST_F(EntityTest, WorldsKeepTheirEntitiesByClassName) {
    EXPECT_FALSE(store().GetEntities("Nowhere").has_value());
    EXPECT_TRUE(store().GetComponents<Part>("Nowhere").empty());
    EXPECT_NO_THROW(store().Clear("Nowhere"));
    const auto given = std::make_shared<Part>();
    const auto a = WorldExtension::NewEntity(world_, 7, {given});
    // The guid is taken, yet a second Entity object is made and listed. Parts are kept per guid,
    // so both entities see the same ones.
    const auto b = WorldExtension::NewEntity(world_, 7);
    EXPECT_EQ(WorldExtension::GetEntity(*world_, 7), a);
    EXPECT_EQ(WorldExtension::GetEntities(*world_)->size(), 2u);
    EXPECT_EQ(EntityExtension::GetComponent<Part>(*b), given);  // one list per guid
    // Parts handed to NewEntity are stored as they are: they get neither an owner nor an Awake,
    // unlike those added through AddComponent.
    EXPECT_EQ(given->entity, nullptr);
    EXPECT_TRUE(trace.empty());
    world_->Clear();
    EXPECT_TRUE(WorldExtension::GetEntities(*world_)->empty());
    // Two entities share one list of parts, so clearing disposes the part once.
    EXPECT_EQ(trace, std::vector<std::string>{"dispose part"});
}

TEST_F(EntityTest, AnEntityMadeWithPartsUnderATakenGuidJoinsTheListThatIsThere) {
    struct Ticker : EntityComponent {
        // The callback holds a plain this, so Dispose must remove the same object and method pair,
        // or a later step would call into a destroyed part.
        void Awake(const Objects&) override { Client::Tools::AddUpdate({this, &Ticker::Tick}); }
        void Dispose() override { Client::Tools::RemoveCallback({this, &Ticker::Tick}); }
        void Tick() { trace.push_back("tick"); }
    };
    const auto first = WorldExtension::NewEntity(world_, 7);
    const auto ticker = EntityExtension::AddComponent<Ticker>(first);
    const auto part = std::make_shared<Part>();
    // Each given part is treated on its own: the second Ticker is dropped because the list has
    // one, while the Part joins. The dropped one never had an Awake, so a step ticks once.
    const auto again = WorldExtension::NewEntity(world_, 7, {std::make_shared<Ticker>(), part});
    EXPECT_EQ(EntityExtension::GetComponents(*again)->size(), 2u);
    EXPECT_EQ(EntityExtension::GetComponent<Ticker>(*again), ticker);
    EXPECT_EQ(EntityExtension::GetComponent<Part>(*first), part);
    Step();
    world_->Clear();
    // A callback left behind by Clear would show up here as a second tick.
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"tick", "dispose part"}));
}

TEST_F(EntityTest, TheSceneBindingPlacesItsObjectAndDestroysItOnRelease) {
    const auto entity = WorldExtension::NewEntity(world_);
    engine::Object& body = engine::Object::Create("body");
    const auto binding = EntityExtension::AddComponent<TransformComponent>(
        entity, {engine::Ref<engine::Object>(&body), engine::Vec3(1, 2, 3), engine::Vec3(0, -90, 0)});
    EXPECT_EQ(body.position(), engine::Vec3(1, 2, 3));
    // The rotation given as -90 degrees about y reads back as 270.
    EXPECT_NEAR(binding->rotation().y, 270, 1e-3);
    // No fourth argument was given, so the scale falls back to 1.
    EXPECT_EQ(binding->scale(), engine::Vec3(1));
    EXPECT_EQ(body.GetComponent<EntityContext>()->entity, entity);
    world_->Disable();
    EXPECT_FALSE(body.active());
    world_->Enable();
    EXPECT_TRUE(body.active());
    EntityExtension::DestroyComponent<TransformComponent>(*entity);
    // The test still holds the binding, so it can see that its reference reads as empty once the
    // object is destroyed.
    EXPECT_FALSE(binding->gameObject);
}

struct Flagged : FSMState {
    explicit Flagged(std::string name) : FSMState(std::move(name)) {}
    // Lets the machine create the state from its class alone. Other gets the same default, so it
    // also shows up as "flagged" in the trace.
    Flagged() : Flagged("flagged") {}
    void Awake(const std::shared_ptr<Entity>&) override { trace.push_back("awake " + name()); }
    void Execut() override { trace.push_back("enter " + name()); }
    void Exit() override { trace.push_back("exit " + name()); }
};
struct Other : Flagged {
    using Flagged::Flagged;
};

TEST_F(EntityTest, StateMachinesSwitchByNameOrClassAndLogEachChange) {
    // The fixed guid makes the log line below predictable.
    const auto entity = WorldExtension::NewEntity(world_, 42);
    // States may be given as objects or as classes to be created. The 5 is neither and is passed
    // over.
    const auto machine = EntityExtension::AddComponent<FSMComponent>(
        entity, {std::shared_ptr<FSMState>(std::make_shared<Flagged>("a")), Class::Of<Other>(), 5});
    // Names are unique within a machine; the refused state gets no Awake, so "awake a" appears
    // once.
    EXPECT_FALSE(machine->Register(std::make_shared<Flagged>("a")));
    machine->Switch("a");
    EXPECT_EQ(LogCount("[INFO] switch [42] fsm state [] to [a]"), 1);
    machine->Switch("a");
    // Neither switching to the current state nor to an unknown name runs an Exit or an Execut.
    machine->Switch("absent");
    EXPECT_FALSE(machine->Switch<Flagged>());  // the class recorded by the switch by name
    EXPECT_TRUE(machine->Switch<Other>());
    EXPECT_FALSE(machine->Switch<Other>());
    machine->Unregister<Other>();
    // No state is called b. A state passed as a value is matched by its class, and the Flagged
    // named a is still registered.
    EXPECT_TRUE(machine->HasState(Flagged("b")));
    EXPECT_FALSE(machine->HasState(Class::Of<Other>()));
    // A state that can only be made with a name cannot be registered by its class.
    EXPECT_THROW(machine->Register(Class::Of<NoneState>()), std::invalid_argument);
    EXPECT_EQ(machine->entry->states.size(), 1u);
    machine->Switch("a");
    // The state removed by Unregister still gets its Exit before a is entered again.
    EXPECT_EQ(trace, (std::vector<std::string>{"awake a", "awake flagged", "enter a", "exit a",
                                               "enter flagged", "exit flagged", "enter a"}));
}

TEST_F(EntityTest, AStateThatSwitchesOnAsItIsEnteredLeavesTheMachineInTheStateItChose) {
    struct Passing : Flagged {
        using Flagged::Flagged;
        void Execut() override {
            Flagged::Execut();
            // Runs inside the outer Switch, which has not returned yet. The outer call must not
            // set its own target as current afterwards.
            machine->Switch<Other>();
        }
        // A plain pointer, since the machine owns the state and a shared one back would form a
        // cycle. It can only be set once AddComponent has returned, and must be set before the
        // first switch.
        FSMComponent* machine = nullptr;
    };
    const auto entity = WorldExtension::NewEntity(world_, 7);
    const auto passing = std::make_shared<Passing>("passing");
    const auto machine = EntityExtension::AddComponent<FSMComponent>(
        entity, {std::shared_ptr<FSMState>(passing), Class::Of<Other>()});
    passing->machine = machine.get();
    machine->Switch("passing");
    EXPECT_EQ(machine->entry->current->name(), "flagged");
    // False shows that the class recorded for the current state is Other too, not only the state
    // object.
    EXPECT_FALSE(machine->Switch<Other>());
    machine->Switch("passing");
    EXPECT_EQ(trace, (std::vector<std::string>{"awake passing", "awake flagged", "enter passing",
                                               "exit passing", "enter flagged", "exit flagged",
                                               "enter passing", "exit passing", "enter flagged"}));
}

TEST_F(EntityTest, AStateThatSwitchesAsItIsLeftIsLeftOnceAndItsChoiceHolds) {
    struct Leaving : Flagged {
        using Flagged::Flagged;
        void Exit() override {
            Flagged::Exit();
            // exchange sets the flag before the nested switch runs, so only the first Exit
            // redirects. With the flag set, later exits proceed normally.
            if (!std::exchange(redirected, true)) machine->Switch("after");
        }
        FSMComponent* machine = nullptr;
        bool redirected = false;
    };
    const auto entity = WorldExtension::NewEntity(world_, 8);
    const auto leaving = std::make_shared<Leaving>("leaving");
    const auto machine = EntityExtension::AddComponent<FSMComponent>(
        entity,
        {std::shared_ptr<FSMState>(leaving), std::shared_ptr<FSMState>(std::make_shared<Flagged>("after")),
         std::shared_ptr<FSMState>(std::make_shared<Flagged>("b"))});
    leaving->machine = machine.get();
    machine->Switch("leaving");
    // Drops the awake lines and the first entry, leaving only what the two switches to b cause.
    trace.clear();
    // Exit chooses "after" in the middle of this call, so b is not entered. The next switch to b
    // starts from "after" and goes through.
    machine->Switch("b");
    EXPECT_EQ(machine->entry->current->name(), "after");
    machine->Switch("b");
    EXPECT_EQ(trace, (std::vector<std::string>{"exit leaving", "enter after", "exit after", "enter b"}));
    EXPECT_EQ(LogCount("[INFO] switch [8] fsm state [leaving] to [after]"), 1);
}

TEST_F(EntityTest, StandingAndRunningHoldTheirAnimatorFlags) {
    const auto entity = WorldExtension::NewEntity(world_);
    engine::Object& body = engine::Object::Create("body");
    // The animator sits on a child of the bound object, so the states have to find it below the
    // body and not on it.
    engine::Animator& animator = engine::Object::Create("model", &body).AddComponent<engine::Animator>();
    EntityExtension::AddComponent<TransformComponent>(entity, {engine::Ref<engine::Object>(&body)});
    const auto machine = EntityExtension::AddComponent<FSMComponent>(
        entity, {std::shared_ptr<FSMState>(std::make_shared<NoneState>("Idle")),
                 std::shared_ptr<FSMState>(std::make_shared<RunState>("Run"))});
    machine->Switch<NoneState>();
    EXPECT_TRUE(animator.GetBool("Idle"));
    machine->Switch("Run");
    // Leaving a state must clear its flag, or Idle and Run would be set together.
    EXPECT_FALSE(animator.GetBool("Idle"));
    EXPECT_TRUE(animator.GetBool("Run"));
}

/// Fixed axes.
struct Stick : IListenerDeviceInputChannel {
    float GetHorizontal() override { return h; }
    float GetVertical() override { return v; }
    bool GetKeyDown(engine::Key) override { return false; }
    bool GetKey(engine::Key) override { return false; }
    bool GetKeyUp(engine::Key) override { return false; }
    // At rest by default; a test pushes the stick forward by setting v.
    float h = 0, v = 0;
};

TEST_F(EntityTest, InputMovesTheCharacterRelativeToTheCamerasHeading) {
    engine::Object& eye = engine::Object::Create("eye");
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    // Turned 90 degrees about y, the camera faces along +x, so pushing forward should move the
    // body in x and leave z alone.
    eye.SetEulerAngles({0, 90, 0});
    engine::Object& body = engine::Object::Create("body");
    body.AddComponent<CharacterController>();
    const auto entity = WorldExtension::NewEntity(world_);
    EntityExtension::AddComponent<TransformComponent>(entity, {engine::Ref<engine::Object>(&body)});
    const auto machine = EntityExtension::AddComponent<FSMComponent>(
        entity, {std::shared_ptr<FSMState>(std::make_shared<NoneState>("Idle")),
                 std::shared_ptr<FSMState>(std::make_shared<RunState>("Run"))});
    const auto stick = std::make_shared<Stick>();
    EntityExtension::AddComponent<InputLinstenerComponent>(
        entity, {engine::Ref<engine::Camera>(&camera), std::shared_ptr<IListenerDeviceInputChannel>(stick)});
    // With both axes at 0 the input part puts the machine in Idle, although the test never
    // switches it.
    Step(3, 0.1f);
    EXPECT_EQ(machine->entry->current->name(), "Idle");
    EXPECT_EQ(body.position(), engine::Vec3(0));
    stick->v = 1;
    Step(1, 0.5f);
    EXPECT_EQ(machine->entry->current->name(), "Run");
    EXPECT_NEAR(body.euler_angles().y, 90, 1e-3);
    // One unit in half a second is a speed of 2 units per second.
    EXPECT_NEAR(body.position().x, 1, 1e-4);
    EXPECT_NEAR(body.position().z, 0, 1e-4);
}

TEST_F(EntityTest, TheFollowingCameraStartsBehindAndOrbitsByADragOnTheRight) {
    // Fixes the scale of a drag and puts the middle of the screen at x = 500. The screen is
    // shared, so its size is set again at the end.
    engine::Screen::Resize(1000, 500);
    engine::Object& eye = engine::Object::Create("eye");
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    engine::Object& body = engine::Object::Create("body");
    const auto entity = WorldExtension::NewEntity(world_);
    EntityExtension::AddComponent<TransformComponent>(
        entity, {engine::Ref<engine::Object>(&body), engine::Vec3(5, 0, 5)});
    const auto follow =
        EntityExtension::AddComponent<LookAtEntityComponent>(entity, {engine::Ref<engine::Camera>(&camera)});
    // The target at (5, 0, 5) plus the starting offset (0, 2, -4) gives (5, 2, 1).
    EXPECT_NEAR(glm::distance(eye.position(), engine::Vec3(5, 2, 1)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(follow->offset, engine::Vec3(0, 2, -4)), 0, 1e-4);

    const auto pointer = [](engine::PointerEvent::Phase phase, float x) {
        // Only queues the event; a Step has to follow before the camera reacts.
        engine::Input::Current().Push(engine::PointerEvent{engine::kLeftMouseButton, phase, {x, 250}});
    };
    pointer(engine::PointerEvent::Phase::kDown, 600);
    Step();
    pointer(engine::PointerEvent::Phase::kMove, 850);  // a quarter of the width: half a turn
    Step();
    // Half a turn about the vertical axis flips z from -4 to 4 and keeps the height of 2.
    EXPECT_NEAR(glm::distance(follow->offset, engine::Vec3(0, 2, 4)), 0, 1e-3);
    // Ends the first drag, so the press that follows is judged by where it starts.
    pointer(engine::PointerEvent::Phase::kUp, 850);
    Step();
    pointer(engine::PointerEvent::Phase::kDown, 100);  // the left half never orbits
    Step();
    pointer(engine::PointerEvent::Phase::kMove, 300);
    Step();
    EXPECT_NEAR(glm::distance(follow->offset, engine::Vec3(0, 2, 4)), 0, 1e-3);
    body.SetPosition({0, 0, 0});
    Step();
    // The camera follows the body with the orbited offset, without any pointer input.
    EXPECT_NEAR(glm::distance(eye.position(), engine::Vec3(0, 2, 4)), 0, 1e-3);
    engine::Screen::Resize(1280, 720);
}

TEST_F(EntityTest, ContactsBetweenEntitiesAreReportedWithTheOthersGuid) {
    engine::Object* left = Place(11, 0).body;
    Place(12, 3);
    // Stands close to body 11 but belongs to no entity, so nothing may be logged about it.
    engine::Object::Create("rock").AddComponent<Collider>().object().SetPosition({0.5f, 0, 0});
    Step(1, 0.025f);
    EXPECT_EQ(LogCount("[ENTRY]"), 0);
    left->SetPosition({2.5f, 0, 0});
    Step(1, 0.025f);
    // The line feed ends the number, so a longer guid starting with 12 would not match. Entity 11
    // logs 12 and entity 12 logs 11.
    EXPECT_EQ(LogCount("[INFO] [ENTRY]12\n"), 1);
    EXPECT_EQ(LogCount("[INFO] [ENTRY]11\n"), 1);
    Step(1, 0.025f);
    // Contact that lasts into the next step is logged as STAY, not as a second ENTRY.
    EXPECT_EQ(LogCount("[INFO] [STAY]12\n"), 1);
    left->SetPosition({-5, 0, 0});
    Step(1, 0.025f);
    EXPECT_EQ(LogCount("[INFO] [EXIT]11\n"), 1);
}

TEST_F(EntityTest, APartForContactsSetUpTwiceAndReleasedHearsNoMore) {
    const auto left = Place(11, 0).entity;
    Place(12, 3);
    Step(1, 0.025f);
    // The second add returns the same part and runs its Awake again. The weak pointer keeps the
    // test from holding the part alive, so expired() below proves that no leftover registration
    // holds it.
    std::weak_ptr<PhysiceComponent> twice = EntityExtension::AddComponent<PhysiceComponent>(left);
    EXPECT_TRUE(EntityExtension::DestroyComponent<PhysiceComponent>(*left));
    EXPECT_TRUE(twice.expired());
    EntityExtension::GetComponent<TransformComponent>(*left)->set_position({2.5f, 0, 0});
    Step(1, 0.025f);
    // Entity 12 kept its part and hears 11. Entity 11 still has a body and a collider, but nothing
    // is left to log 12.
    EXPECT_EQ(LogCount("[INFO] [ENTRY]11\n"), 1);
    EXPECT_EQ(LogCount("[INFO] [ENTRY]12\n"), 0);
}

// What a caller forgot fails clearly, where following the null would crash.
TEST_F(EntityTest, MissingWorldsEntitiesAndPartsAreCallersErrorsNotCrashes) {
    EXPECT_THROW(store().CreateEntity(nullptr, 1, {}), NullReferenceException);
    EXPECT_THROW(store().AddComponent(Class::Of<Part>(), nullptr, {}), NullReferenceException);
    // A machine made directly, with no entity and no Awake, has nothing to switch.
    EXPECT_THROW(FSMComponent().Switch("a"), NullReferenceException);
    const auto entity = WorldExtension::NewEntity(world_);
    EXPECT_THROW(EntityExtension::AddComponent<PhysiceComponent>(entity), NullReferenceException);
    engine::Object& body = engine::Object::Create("body");  // no character controller
    EntityExtension::AddComponent<TransformComponent>(entity, {engine::Ref<engine::Object>(&body)});
    EntityExtension::AddComponent<FSMComponent>(entity);
    const auto input = EntityExtension::AddComponent<InputLinstenerComponent>(
        entity, {std::shared_ptr<IListenerDeviceInputChannel>(std::make_shared<Stick>())});
    // Called directly, because the exception has to surface here and not inside a step.
    EXPECT_THROW(input->Execute(), NullReferenceException);
    // Steps drive this part, so it is taken off before anything can run it and throw again.
    EntityExtension::DestroyComponent<InputLinstenerComponent>(*entity);
}

}  // namespace
}  // namespace Tavrin::Game
