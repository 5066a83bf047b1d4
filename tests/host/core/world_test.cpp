#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/audio_source.h"
#include "host/core/assembly_extension.h"
#include "host/core/client_game.h"
#include "host/core/client_window.h"
#include "host/core/entity_manager.h"
#include "tests/host/support/host_world.h"

namespace Tavrin {
namespace {

/// Records what the core asks of the window layer.
struct FakeWindows : Client::Window::Windows {
    using Callback = Client::Window::Callback;
    void MsgBox(const std::string& title, const std::string& text, Callback, Callback, bool with_cancel,
                const std::string& confirm, const std::string&) override {
        calls.push_back("msgbox " + title + "|" + text + "|" + confirm + (with_cancel ? "|cancel" : ""));
    }
    void CloseMsgBox() override { calls.push_back("close msgbox"); }
    void Toast(const std::string& text) override { calls.push_back("toast " + text); }
    void Wait(const std::string& text, float time_out, Callback) override {
        calls.push_back("wait " + text + " " + std::to_string(static_cast<int>(time_out)));
    }
    void CloseWait() override { calls.push_back("close wait"); }
    void ClearView() override { calls.push_back("clear"); }
    std::vector<std::string> calls;
};

struct Counting : World {
    void Awake() override {
        ++awakened;
        World::Awake();
    }
    void Reload() override { ++reloaded; }
    void Clear() override {
        ++cleared;
        World::Clear();
    }
    int awakened = 0, reloaded = 0, cleared = 0;
};

struct Other : World {};

std::vector<std::string> systems_ran;
struct SystemA : ILogicSystem {
    void Exexut(World&) override { systems_ran.push_back("A"); }
};
struct SystemB : ILogicSystem {
    void Exexut(World&) override {
        systems_ran.push_back("B");
        throw std::runtime_error("system");
    }
};

class WorldTest : public test::HostTest {
protected:
    WorldTest() {
        systems_ran.clear();
        Client::Window::Install(windows_);
        Client::Game::Initialized();
    }
    ~WorldTest() override { Client::Window::Install(nullptr); }

    WorldManager& manager() { return WorldManager::instance(); }
    engine::Ref<engine::Camera> NewCamera(const std::string& name) {
        return &engine::Object::Create(name).AddComponent<engine::Camera>();
    }

    std::shared_ptr<FakeWindows> windows_ = std::make_shared<FakeWindows>();
};

TEST_F(WorldTest, AWorldIsMadeOnceAndItsCameraJoinsTheStack) {
    const auto world = Client::Game::CreateWorld<Counting>();
    EXPECT_EQ(Client::Game::CreateWorld<Counting>(), world);
    EXPECT_EQ(world->awakened, 1);
    EXPECT_EQ(manager().current, world);
    ASSERT_TRUE(world->camera());
    EXPECT_EQ(world->camera()->object().name(), "Camera_Counting");
    EXPECT_TRUE(world->camera()->overlay);
    EXPECT_EQ(manager().Stacked(), std::vector<engine::Ref<engine::Camera>>{world->camera()});
    EXPECT_EQ(Client::Game::GetWorld<Counting>(), world);
    EXPECT_EQ(Client::Game::GetWorld<Other>(), nullptr);
    manager().worlds["Other"] = world;
    EXPECT_THROW(Client::Game::GetWorld<Other>(), InvalidCastException);
    manager().worlds.erase("Other");
    Client::Game::CloseWorld("Counting");
    EXPECT_EQ(manager().current, nullptr);
    EXPECT_TRUE(manager().Stacked().empty());
    EXPECT_FALSE(world->camera());
}

TEST_F(WorldTest, CamerasStackBySortAndTheNewestHoldsItsPlace) {
    const auto ui = NewCamera("ui"), back = NewCamera("back"), game = NewCamera("game"),
               again = NewCamera("again");
    again->object().AddComponent<engine::AudioListener>();
    Client::Game::AddGlobalCamera(CameraSort::UICamera, ui);
    Client::Game::AddGlobalCamera(0, back);
    Client::Game::AddGlobalCamera(1, game);
    EXPECT_EQ(manager().Stacked(), (std::vector<engine::Ref<engine::Camera>>{back, game, ui}));
    Client::Game::AddGlobalCamera(1, again);
    EXPECT_FALSE(game);
    EXPECT_EQ(manager().Stacked(), (std::vector<engine::Ref<engine::Camera>>{back, again, ui}));
    EXPECT_EQ(manager().sortDatas.size(), 3u);
    Step();
    EXPECT_EQ(engine::Camera::InDrawingOrder(),
              (std::vector<engine::Ref<engine::Camera>>{manager().mainCamera, back, again, ui}));
    EXPECT_FALSE(again->object().GetComponent<engine::AudioListener>());
    Client::Game::AddGlobalCamera(2, nullptr);
    EXPECT_EQ(LogCount("[INFO] not camera"), 1);
}

TEST_F(WorldTest, LogicSystemsRunEachFixedStepAndAFailureEndsOnlyThatStep) {
    const auto world = Client::Game::CreateWorld<Counting>();
    Step();  // the pump's fixed steps begin once it has started
    world->LoadLogicSystem<SystemA>();
    world->LoadLogicSystem<SystemA>();
    world->LoadLogicSystem<SystemB>();
    world->LoadLogicSystem<SystemA>();
    Step(1, 0.025f);
    EXPECT_EQ(systems_ran, (std::vector<std::string>{"A", "A", "B"}));
    EXPECT_EQ(LogCount("[INFO] std::runtime_error: system"), 1);
    EXPECT_EQ(LogCount("[ERROR] std::runtime_error: system"), 1);
    world->UnloadLogicSystem<Other>();
    EXPECT_EQ(world->_systems.size(), 4u) << "a class that is no logic system unloads nothing";
    world->UnloadLogicSystem(Class::Of<SystemA>());
    systems_ran.clear();
    Step(1, 0.025f);
    ASSERT_FALSE(systems_ran.empty());
    EXPECT_EQ(std::count(systems_ran.begin(), systems_ran.end(), "B"), static_cast<long>(systems_ran.size()));
    EXPECT_THROW(world->LoadLogicSystem<Other>(), NotImplementedException);
    world->LoadLogicSystem(Class::Of<SystemA>());
    EXPECT_EQ(world->_systems.size(), 2u);
    // Each step that B ended, counted once though it is logged twice.
    expected_exceptions_ = LogCount("[ERROR] std::runtime_error: system");
}

/// Closes itself from its own frame step, as a world that is done may.
struct Closing : World {
    ~Closing() override { gone = true; }
    void Update() override {
        Client::Game::CloseWorld("Closing");
        gone_inside = gone;
    }
    static inline bool gone = false, gone_inside = false;
};

TEST_F(WorldTest, AWorldThatClosesItselfInItsFrameStepLastsToTheStepsEnd) {
    Client::Game::CreateWorld<Closing>();
    Step();
    EXPECT_FALSE(Closing::gone_inside);
    EXPECT_TRUE(Closing::gone);
    EXPECT_EQ(manager().current, nullptr);
}

struct Entry {
    static inline Objects received;
    static inline int made = 0;
};

TEST_F(WorldTest, ASubGameIsEnteredByItsQualifiedEntryAndLeftAgain) {
    AssemblyExtension::Clear();
    AssemblyExtension::Load({"game",
                             {{"Glim.Shell.AppFacade",
                               [] {
                                   ++Entry::made;
                                   return std::make_shared<Instance>();
                               },
                               {{"LaunchGame",
                                 [](const Objects& arguments) {
                                     Entry::received = arguments;
                                     return Value();
                                 }}},
                               {}}}});
    const auto world = Client::Game::CreateWorld<Counting>();
    Client::Game::LoadSubGame(0, "Glim.Shell.AppFacade.LaunchGame",
                              {std::string("token"), std::string("url"), 2});
    EXPECT_EQ(Entry::made, 1);
    ASSERT_EQ(Entry::received.size(), 3u);
    EXPECT_EQ(Entry::received[2].As<int>(), 2);
    EXPECT_EQ(world->cleared, 1);
    EXPECT_FALSE(manager().mainCamera->object().active());
    EXPECT_FALSE(world->camera()->enabled()) << "the stack goes dark with the main camera";
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"wait Please Waiting... -1", "clear"}));
    Client::Game::UnloadSubGame();
    EXPECT_TRUE(manager().mainCamera->object().active());
    EXPECT_TRUE(world->camera()->enabled());
    EXPECT_EQ(world->reloaded, 1);

    windows_->calls.clear();
    EXPECT_THROW(Client::Game::LoadSubGame(0, "Glim.Shell.Missing.LaunchGame", {}), std::invalid_argument);
    EXPECT_THROW(Client::Game::LoadSubGame(0, "Glim.Shell.AppFacade.Missing", {}), std::invalid_argument);
    EXPECT_EQ(world->cleared, 1);
    EXPECT_TRUE(manager().mainCamera->object().active());
    EXPECT_EQ(windows_->calls.back(), "wait Please Waiting... -1");  // the wait window stays up
    AssemblyExtension::Clear();
}

TEST_F(WorldTest, TheStandardWindowsTakeTheirDefaults) {
    Client::Window::MsgBox("Saved");
    Client::Window::Wait("Loading", 3);
    Client::Window::Toast("Hi");
    EXPECT_EQ(windows_->calls,
              (std::vector<std::string>{"msgbox Tips|Saved|Entry", "wait Loading 3", "toast Hi"}));
    Client::Window::Install(nullptr);
    Client::Window::Toast("lost");
    EXPECT_EQ(LogCount("[ERROR] no window layer for Toast"), 1);
}

}  // namespace
}  // namespace Tavrin
