// Random input on every screen. For a long run, with seeds 100 to 119:
//   GLIMMOCK_MONKEY_SEED=100 GLIMMOCK_MONKEY_ACTIONS=1000 monkey_test --gtest_repeat=20
// A seed fixes the monkey's choices but not the server's timing, so a failure may take a few runs to repeat.

#include "tests/monkey/monkey.h"

#include <fmt/core.h>

#include <cstdlib>

#include "engine/core/random.h"
#include "game/flow/grants.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/social/notice_panel.h"
#include "game/net/proto/records/role.pb.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/driver/social_pushes.h"
#include "tests/e2e/support/tutorial_player.h"

namespace test {
namespace {

int Setting(const char* variable, int otherwise) {
    const char* value = std::getenv(variable);
    return value ? std::stoi(value) : otherwise;
}

/// Counts up with each repeat of the running test.
unsigned NextSeed() {
    static std::map<std::string, int> runs;
    const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
    return Setting("GLIMMOCK_MONKEY_SEED", 1) + runs[test]++;
}

class MonkeyTest : public GameTest {
protected:
    MonkeyTest() {
        engine::Random::Seed(seed_);
        options_.width = 800;
        options_.height = 450;
        options_.local_server.battle.frames = 400;
    }

    void LetLoose() {
        Monkey monkey(game(), seed_);
        fmt::print("seed {}\n", seed_);
        monkey.Play(Setting("GLIMMOCK_MONKEY_ACTIONS", 200));
        monkey.FindWayOut();
        fmt::print("{} actions, {} different targets\n", monkey.actions(), monkey.clicks().size());
        EXPECT_FALSE(monkey.clicks().empty());
        EXPECT_FALSE(app::Application::StartupFailed());
    }

    const unsigned seed_ = NextSeed();
};

TEST_F(MonkeyTest, AccountScreen) {
    options_.account = true;
    Launch().Wait("StartPanel/acc_panel");
    LetLoose();
}

TEST_F(MonkeyTest, Hall) {
    LaunchToHall();
    LetLoose();
}

TEST_F(MonkeyTest, HallUnderPopUps) {
    using namespace game;
    LaunchToHall();
    PushChat(opclient_t::SMSG_CHAT, 7, 1, "Snowball fight by the pond!");
    PushInvitation(8, "Juniper");
    NoticePanel::Instance->InitAddPanel(7);
    AchieveAnimation::AddHallAchieve(802, false);
    const auto role = std::make_shared<kez::role_t>();
    role->set_template_id(2006);
    Grants grants{.rewards = {{kRewardResource, kResourceGold, 500}, {kRewardItem, 10002006, 3}}};
    if (seed_ % 2) grants.roles = {role};
    grants.Show({"HallPanel", "TopPanel"});
    GUIRoot::ShowGUI("LevelUpPanel", {1, 2});
    LetLoose();
}

TEST_F(MonkeyTest, Tutorial) {
    using namespace lessons;
    constexpr game::GuidePosition kStarts[] = {kWelcome, kTalent,   kSkill, kSnowman,
                                               kBoss,    kFarewell, kCharge};
    options_.local_server.tutorial = true;
    TutorialPlayer player(Launch());
    player.AwaitWelcome();
    player.PlayUntil(kStarts[seed_ % std::size(kStarts)]);
    LetLoose();
}

TEST_F(MonkeyTest, OfflineBattle) {
    EnterOfflineBattle(LaunchToHall());
    GatherPlayers();
    LetLoose();
}

TEST_F(MonkeyTest, OnlineBattle) {
    (seed_ % 2 ? EnterSingleBattle : EnterTeamBattle)(LaunchToHall());
    LetLoose();
}

TEST_F(MonkeyTest, EndScreens) {
    EnterOfflineBattle(LaunchToHall());
    RigPlace(1 + static_cast<int>(seed_ % 6));
    AwaitEnd(game());
    LetLoose();
}

TEST_F(MonkeyTest, NoticesADeadEnd) {
    Monkey monkey(LaunchToHall(), seed_);
    game::GUIRoot::HideGUI("HallPanel", true);
    EXPECT_THROW(monkey.FindWayOut(), DriverError);
}

}  // namespace
}  // namespace test
