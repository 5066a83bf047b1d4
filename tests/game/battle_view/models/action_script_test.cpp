/*
 * Runs a doll's scripted action sets frame by frame and checks when entries start, where their
 * effects stand, which animator state plays and how much of a faulty script is kept. A test passes
 * its script to MakeDoll, requests a set through action or action1, and then calls Step, because
 * entries run on later frames and not inside the request. Outcomes are read from the doll's bones,
 * the scene, the map manager, the animator or the captured log. TestModeTest adds the message
 * manager, through which commands reach the doll as messages.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/scene/animator.h"
#include "game/net/message_manager.h"
#include "game/shell/app_facade.h"
#include "game/shell/lua_helper.h"
#include "game/shell/map_manager.h"
#include "game/shell/shell_hooks.h"
#include "tests/game/battle_view/models/model_test.h"
#include "tests/support/log_capture.h"

namespace game {
namespace {

using ActionScriptTest = test::ModelTest;
using testing::HasSubstr;

// Each set is named after the animator state it plays, so a test can compare requested names
// directly with current_state().
const std::string kMoves = R"(
    <actions name="ready"><atcion type="anim" name="ready" time="0"/></actions>
    <actions name="run"><atcion type="anim" name="run" time="0"/></actions>
    <actions name="death"><atcion type="anim" name="death" time="0"/></actions>)";

// The returned 1.2 is the last entry's time in the script, not divided by the speed. At speed 2
// the shake is due after 0.6 s: five steps of 0.1 s reach 1.0 on the script's clock, two more
// reach 1.4. The entry spelt "action" is passed over although its effect exists, and the one
// without an asset does not stop the shake after it.
TEST_F(ActionScriptTest, RunsEntriesOnTimeAtTheChannelsSpeed) {
    unit& doll = MakeDoll(R"(<actions name="cast">
        <atcion type="entity_bone" name="spark" bone="Bone001" common="1" remove_time="9" time="0"/>
        <action type="entity" name="puff" remove_time="9" time="0"/>
        <atcion type="entity" name="missing" remove_time="9" time="0"/>
        <atcion type="shake_cam" shake="50" time="1.2"/></actions>)");
    // A reference, so that the later checks read the live value and not the one from before the
    // request.
    const float& shake = LuaHelper::GetMapManager()->m_shake_time;

    EXPECT_FLOAT_EQ(doll.action1("cast", 2), 1.2f);
    EXPECT_FALSE(doll.get_bone("spark")) << "not during the request";
    Step(5, 0.1f);
    EXPECT_EQ(doll.get_bone("spark")->parent(), doll.get_bone("Bone001"));
    EXPECT_FALSE(world_.FindByName("puff"));
    EXPECT_EQ(shake, 0);
    Step(2, 0.1f);
    EXPECT_GT(shake, 0);
}

TEST_F(ActionScriptTest, LooseEffectsStandWhereTheyWereLeft) {
    // Effects without common="1" come from the doll's own folder, where the fixture puts puff but
    // no dust.
    assets_.Write("unit/doll/dust.json", "{}");
    unit& doll = MakeDoll(R"(<actions name="cast">
        <atcion type="entity" name="spark" common="1" remove_time="0.5" time="0"/>
        <atcion type="entity_bone" name="puff" bone="Bone001" follow="0" remove_time="0.5" time="0"/>
        <atcion type="entity_bone" name="dust" bone="no such bone" remove_time="0.5" time="0"/></actions>)");
    doll.object().SetPosition({3, 0, 2});
    doll.object().SetEulerAngles({0, 90, 0});
    // Copied before the doll moves away, to tell an effect that stayed from one that followed the
    // bone.
    const Vec3 hand = doll.get_bone("Bone001")->position();

    doll.action1("cast");
    Step();
    const Ref<Object> spark = world_.FindByName("spark");
    const Ref<Object> puff = world_.FindByName("puff");
    const Ref<Object> dust = world_.FindByName("dust");
    ASSERT_TRUE(spark && puff && dust);
    EXPECT_FALSE(spark->parent() || puff->parent());
    EXPECT_EQ(spark->position(), Vec3(3, 0, 2));
    EXPECT_NEAR(spark->euler_angles().y, 90, 1e-3f);
    EXPECT_EQ(puff->position(), hand);
    EXPECT_EQ(dust->position(), Vec3()) << "no bone: where it was made";

    doll.object().SetPosition({});
    Step();
    EXPECT_EQ(puff->position(), hand) << "it does not follow";
    Step(30);
    EXPECT_FALSE(spark || puff || dust) << "pooled or not, they are destroyed";
}

TEST_F(ActionScriptTest, ChannelZeroDoesNotRestartWhatItPlaysAndAnEntryChainsSets) {
    unit& doll = MakeDoll(kMoves + R"(<actions name="start">
        <atcion type="anim" name="run" time="0"/><atcion type="action" name="ready" time="0.5"/></actions>)");
    const auto& animator = doll.object().Get<engine::Animator>();

    // At speed 0 the entry at time 0 still runs, but the clock stands still, so ten frames do not
    // bring the entry at 0.5.
    EXPECT_EQ(doll.action("start", /*speed=*/0), 0.5f);
    Step(10);
    EXPECT_EQ(animator.current_state(), "run");
    // Asking again for the set in play returns 0 and hands over the new speed. The set then goes
    // on from where it was, and its second entry starts "ready".
    EXPECT_EQ(doll.action("start", 3), 0);
    EXPECT_EQ(animator.speed(), 3);
    EXPECT_FALSE(doll.can_tiox(0));
    Step(20);
    EXPECT_EQ(animator.current_state(), "ready");
    EXPECT_TRUE(doll.can_tiox(0.2f));
}

TEST_F(ActionScriptTest, TheQueueWaitsForEachFadeAndDropsWhatIsTakenBack) {
    unit& doll = MakeDoll(kMoves);
    const auto& animator = doll.object().Get<engine::Animator>();
    // The step of a millisecond lets the doll take each request on its own, yet is too short for a
    // fade to finish in between.
    const auto request = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            doll.action(name);
            Step(1, 0.001f);
        }
    };
    // Notes a state only when it differs from the one before, beginning with the state at the time
    // of the call.
    const auto states_played = [&] {
        std::vector<std::string> states{std::string(animator.current_state())};
        for (int i = 0; i < 30; ++i) {
            Step();
            if (states.back() != animator.current_state()) states.emplace_back(animator.current_state());
        }
        return states;
    };

    // The second "run" arrives while "death" is still waiting and takes it back, so "run" is the
    // one state that follows.
    request({"run", "death", "run"});
    EXPECT_THAT(states_played(), testing::ElementsAre("ready", "run"));

    // While paused, requests are kept and not played; continue_action then lets them run in the
    // order they were made.
    doll.pause_action();
    request({"death", "ready"});
    EXPECT_THAT(states_played(), testing::ElementsAre("run"));
    doll.continue_action();
    EXPECT_THAT(states_played(), testing::ElementsAre("run", "death", "ready"));
}

// Sets that share a name are kept side by side, and each request picks one. The returned length
// shows which, without a single frame. With even odds, 64 requests would miss one of the two about
// once in 2^63 runs.
TEST_F(ActionScriptTest, SetsOfOneNameTakeTurnsByChance) {
    unit& doll = MakeDoll(R"(
        <actions name="attack01"><atcion type="anim1" name="ready" time="0.3"/></actions>
        <actions name="attack01"><atcion type="anim1" name="ready" time="0.7"/></actions>)");
    std::set<float> lengths;
    for (int i = 0; i < 64; ++i) lengths.insert(doll.action1("attack01"));
    EXPECT_THAT(lengths, testing::ElementsAre(0.3f, 0.7f));
}

/// With the managers that deliver local messages.
class TestModeTest : public test::ModelTest {
protected:
    // The hook is in place before the base set-up and goes after the base tear-down. It is static,
    // so leaving it set would carry it over into later tests.
    void SetUp() override {
        StartupHooks::take_message_manager = &MessageManager::Instance;
        ModelTest::SetUp();
    }
    void TearDown() override {
        ModelTest::TearDown();
        StartupHooks::take_message_manager = nullptr;
    }
};

TEST_F(TestModeTest, TheDevelopersCommandsActOnlyInTestMode) {
    unit& doll = MakeDoll(kMoves);
    const auto& animator = doll.object().Get<engine::Animator>();
    MessageManager& messages = *LuaHelper::GetMessageManager();
    const auto command = [&](Params arguments) {
        messages.AddMessage({.name = "action", .m_object = std::move(arguments)});
        Step(10);
    };

    AppFacade::_instance->test = true;
    Step();
    const test::LogCapture log;
    // Neither command may start "run": the first has a speed that is not a number, the second has
    // no speed at all.
    command({"run", "fast"});
    command({"run"});
    EXPECT_EQ(animator.current_state(), "ready");
    EXPECT_THAT(log.text(), HasSubstr("not \"fast\""));
    command({"run", "1.5"});
    EXPECT_EQ(animator.current_state(), "run");
    EXPECT_EQ(animator.speed(), 1.5f);

    AppFacade::_instance->test = false;
    command({"death", "1"});
    EXPECT_EQ(animator.current_state(), "run") << "not heard outside test mode";
}

TEST_F(ActionScriptTest, AFaultKeepsTheSetsBeforeIt) {
    const std::string good = R"(<actions name="a"/>)";
    const struct {
        std::string fault;
        // Whether set "a", which stands before the fault, survives. A bad entry ends the reading
        // at its own set, so "a" stays and "c" is lost; an unclosed element spoils the whole
        // document, and "a" goes too.
        bool keeps_first;
    } cases[] = {
        {R"(<actions name="b"><atcion type="anim" time="0"/></actions>)", true},
        {R"(<actions name="b"><atcion type="sound" sound="x" time="0,5"/></actions>)", true},
        {R"(<actions name="b"><atcion type="entity_link" name="x" bone="y" time="0"/></actions>)", true},
        {R"(<actions name="b">)", false},
    };
    for (const auto& [fault, keeps_first] : cases) {
        // Made before the doll, because the script is read and its fault logged while the doll is
        // being created.
        const test::LogCapture log;
        unit& doll = MakeDoll(good + fault + R"(<actions name="c"/>)");
        EXPECT_EQ(doll.has_atcion("a"), keeps_first) << fault;
        EXPECT_FALSE(doll.has_atcion("b") || doll.has_atcion("c")) << fault;
        EXPECT_EQ(doll.action("b"), 0);
        EXPECT_THAT(log.text(), HasSubstr("unit/doll/doll"));
    }
}

}  // namespace
}  // namespace game
