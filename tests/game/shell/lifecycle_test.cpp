/*
 * Checks how the game is launched, left and restarted, and how number keys turn into messages.
 * LaunchGame fills the static settings and brings up the managers, LeaveGame takes them down, and
 * restart goes back to the launcher screen, from where a token starts the game again. Since
 * settings, hooks and managers are static, tests put back what they replace. Most effects are
 * looked at only after a Step.
 */
#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "game/shell/lua_helper.h"
#include "game/shell/mobile_keyboard.h"
#include "game/shell/platform_config.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timer_manager.h"
#include "tests/game/shell/support/shell_test.h"

namespace game {
namespace {

using LaunchSettings = platform_config_common;
using LifecycleTest = test::ShellTest;

TEST_F(LifecycleTest, LaunchValuesThatAreLeftOutTakeTheirDefaults) {
    // The stored token stands in only when the argument is left out; a null token, as in the third
    // row, counts as given and reads as empty.
    device_.credentials().Set(AppFacade::kSavedTokenKey, "saved");
    const struct {
        Params param;
        std::string token, url;
        int language;
    } cases[] = {
        {{"given", "http://elsewhere/", 0}, "given", "http://elsewhere/", 0},
        {{}, "saved", LaunchSettings::default_url, 2},
        {{nullptr, "http://elsewhere/"}, "", "http://elsewhere/", 2},
    };
    for (const auto& test : cases) {
        AppFacade::LaunchGame(test.param);
        EXPECT_EQ(AppFacade::GameToke, test.token);
        EXPECT_EQ(LaunchSettings::m_common_url, test.url);
        EXPECT_EQ(LaunchSettings::languageType, test.language);
    }
    // The language has to be a number; the text "2" is not converted.
    EXPECT_THROW(AppFacade::LaunchGame({"token", "url", "2"}), std::invalid_argument);
}

TEST_F(LifecycleTest, TheRunningGameKeepsTheScreenAwakeAtThirtyFrames) {
    // Both values are first set to something else, so that the expectations can only be met by the
    // launch.
    engine::Screen::SetSleepTimeout(engine::Screen::kSystemSetting);
    engine::Time::SetTargetFrameRate(60);
    AppFacade::LeaveGame();
    AppFacade::LaunchGame();
    Step();
    EXPECT_EQ(engine::Screen::sleep_timeout(), engine::Screen::kNeverSleep);
    EXPECT_EQ(engine::Time::target_frame_rate(), 30);
}

TEST_F(LifecycleTest, LeavingTakesEveryManagerAndRelaunchingMakesNewOnes) {
    const Ref<TimerManager> first = LuaHelper::GetTimerManager();
    EXPECT_EQ(first.get(), &TimerManager::Instance());
    // The timer fires inside the manager's own step, so the manager is taken down while it is
    // still running an action.
    first->AddTimer("leave", {kForever, &AppFacade::LeaveGame}, 0);
    Step();
    EXPECT_FALSE(LuaHelper::GetTimerManager());
    EXPECT_EQ(world_.root_count(), 0);

    AppFacade::LaunchGame();
    Step();
    // The reference does not keep its target alive, and it stays empty rather than turning to the
    // new manager.
    EXPECT_FALSE(first);
    EXPECT_EQ(LuaHelper::GetTimerManager()->object().parent()->name(), kSingletonRootName);
}

TEST_F(LifecycleTest, RestartLeadsToTheLauncherWhichNeedsAToken) {
    LuaHelper::restart();
    Step();
    Click("start/button");
    Step();
    // With the field still empty the button starts nothing.
    EXPECT_FALSE(AppFacade::_instance);

    Click("start/in_server");
    // Typed text goes to the field that has the focus, hence the click before it.
    engine::Input::Current().Push(engine::TextEvent{"secret"});
    Click("start/button");
    Step();
    EXPECT_TRUE(LuaHelper::GetTimerManager());
    EXPECT_EQ(AppFacade::GameToke, "secret");
    EXPECT_EQ(device_.credentials().Get("init_Token"), "secret");
}

TEST_F(LifecycleTest, NumberKeysPostSkillsAloneAndTalentsWithAlt) {
    using engine::Key;
    std::vector<Params> posted;
    MessageHooks::post = [&](const s_message& message) { posted.push_back(message.m_object); };
    Object::Create("keys").AddComponent<GameMobileKeyBoard>();
    // Only the first two chords post: Control is no modifier for talents, and 4 has no skill.
    const std::vector<Key> chords[] = {{Key::k3}, {Key::kAlt, Key::k2}, {Key::kControl, Key::k2}, {Key::k4}};
    for (const auto& chord : chords) {
        for (const bool down : {true, false}) {
            // The modifier comes first in its chord, so it is already down when the digit arrives.
            // Press and release both fall into one step.
            for (const Key key : chord) engine::Input::Current().Push(engine::KeyEvent{key, down});
        }
        Step();
    }
    // The hook refers to the local vector. It is cleared before the assertion, which would leave
    // the test early on failure.
    MessageHooks::post = nullptr;
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0].Get<SkillType>(1), SkillType::Skill_3);
    EXPECT_EQ(posted[1].Text(0) + posted[1].Get<std::string>(1), "talent2");
}

}  // namespace
}  // namespace game
