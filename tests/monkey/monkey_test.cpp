// Random input on every screen, from the launcher's first start to the avatar demonstration. For a long run,
// with seeds 100 to 119:
//   GLIMMOCK_MONKEY_SEED=100 GLIMMOCK_MONKEY_ACTIONS=1000 monkey_test --gtest_repeat=20
// A seed fixes the monkey's choices but not the server's timing, so a failure may take a few runs to repeat.

#include "tests/monkey/monkey.h"

#include <fmt/core.h>

#include <cstdlib>

#include "engine/core/random.h"
#include "engine/ui/probe.h"
#include "game/data/self.h"
#include "game/flow/grants.h"
#include "game/lobby/profile/achieve_animation.h"
#include "game/lobby/social/notice_panel.h"
#include "game/net/proto/records/role.pb.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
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
        // Battles of 20 s, so that a battle comes to its end screens within a test's time; the rule by which
        // the server pays them is shortened with them.
        options_.local_server.battle.frames = 400;
    }

    void LetLoose(Monkey::Home home = Monkey::IsHallOpen) {
        Monkey monkey(game(), seed_, std::move(home));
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

/// A lobby screen, and how a player opens it: by the buttons on the way or, for one that opens from deeper
/// screens, as those screens do.
struct LobbyScreen {
    const char* name;
    std::vector<std::string> buttons;
    void (*show)();
    /// Shown once it is open.
    const char* shown;
};

void PrintTo(const LobbyScreen& screen, std::ostream* out) { *out << screen.name; }

/// As the screens that take the hall's place open one.
void InsteadOfTheHall(const std::string& panel, const game::Params& params = {}) {
    game::GUIRoot::HideGUI("HallPanel", true);
    game::GUIRoot::ShowGUI(panel, params);
}

const LobbyScreen kLobbyScreens[] = {
    {"Friends", {InHall(hall_button::kFriends)}, nullptr, "FriendPanel/friend_panel"},
    {"Chat", {InHall(hall_button::kChat)}, nullptr, "ChatPanel/main_panel"},
    {"Mail", {InHall(hall_button::kMail)}, nullptr, "MailPanel/mail_panel"},
    {"Team",
     {InHall(hall_button::kPlay), "HallPanel/mode_panel/main_panel/mode_view/2"},
     nullptr,
     "TeamPanel"},
    {"Boards", {InHall(hall_button::kRanks)}, nullptr, "RankPanel/bottom_anchor/self_info"},
    {"Profile",
     {},
     [] {
         InsteadOfTheHall("ZonePanel", {game::self::player, game::self::battle_results});
     },
     "ZonePanel/home_panel/self_panel"},
    {"Shop", {}, [] { InsteadOfTheHall("ShopPanel"); }, "ShopPanel"},
    {"Chests", {InHall(hall_button::kChests)}, nullptr, "ChestShowPanel/main_panel"},
    {"SignIn", {}, [] { game::GUIRoot::ShowGUI("SignPanel", {}); }, "SignPanel/main_panel"},
    {"Share", {}, [] { game::GUIRoot::ShowGUI("SharePanel", {1}); }, "SharePanel/main_panel"},
    {"Roles", {InHall(hall_button::kRoles)}, nullptr, "RolePanel"},
    {"Bag", {InHall(hall_button::kItems)}, nullptr, "ItemPanel/Anchor_right/pack_panel"},
    {"AvatarsAndFrames", {}, [] { InsteadOfTheHall("AvatarPanel"); }, "AvatarPanel/desc_panel"},
    {"Tasks", {InHall(hall_button::kTasks)}, nullptr, "LevelTask/daily_task_page"},
    {"Cups", {"TopPanel/Anchor_top_left/account_info/cup_btn"}, nullptr, "CupPanel/main_panel"},
    {"Achievements", {InHall(hall_button::kAchievements)}, nullptr, "NewAchievePanel"},
    {"Settings", {InHall(hall_button::kSettings)}, nullptr, "SetPanel/main_panel"},
};

class LobbyMonkey : public MonkeyTest, public testing::WithParamInterface<LobbyScreen> {};

TEST_P(LobbyMonkey, Screen) {
    const LobbyScreen& screen = GetParam();
    LaunchToHall();
    for (const std::string& button : screen.buttons) game().Click(button);
    if (screen.show) screen.show();
    game().Wait(screen.shown);
    LetLoose();
}

INSTANTIATE_TEST_SUITE_P(Every, LobbyMonkey, testing::ValuesIn(kLobbyScreens),
                         [](const auto& screen) { return std::string(screen.param.name); });

TEST_F(MonkeyTest, LauncherFirstStart) {
    options_.launcher = true;
    Launch().Wait("MsgBox/ani/btn_entry");
    LetLoose();
}

TEST_F(MonkeyTest, LauncherFailureBox) {
    options_.launcher = true;
    options_.server_url = "http://127.0.0.1:9/";  // Nobody listens there.
    Launch().Wait("MsgBox/ani/btn_entry");
    // The box's only way on ends the program, which is the launcher's home once its server fails.
    Monkey monkey(game(), seed_, [](const Driver&) { return false; });
    monkey.Play(Setting("GLIMMOCK_MONKEY_ACTIONS", 200));
    monkey.FindWayOut();
    EXPECT_FALSE(game().application().running());
}

TEST_F(MonkeyTest, AvatarDemonstration) {
    options_.scene = "avatar_demo";
    Launch().Wait("buttons/boy");
    // The demonstration is a page of its own, which leaves nowhere: it must never hide its buttons.
    LetLoose([](const Driver& game) {
        const engine::Ref<engine::Object> button = game.Find("buttons/boy");
        return button && engine::ui::ReachablePixel(*button);
    });
}

TEST_F(MonkeyTest, NoticesADeadEnd) {
    Monkey monkey(LaunchToHall(), seed_);
    game::GUIRoot::HideGUI("HallPanel", true);
    EXPECT_THROW(monkey.FindWayOut(), DriverError);
}

}  // namespace
}  // namespace test
