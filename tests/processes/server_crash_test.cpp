// The game against a server that is killed and started again.

#include "game/data/self.h"
#include "game/data/tables/text_tables.h"
#include "game/flow/state.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/battle_ending.h"
#include "tests/driver/battle_entry.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/processes/support/server_process.h"

namespace test {
namespace {

using namespace game;

const Process::Arguments kShortBattles = {"--battle-frames", "200"};
constexpr int kSnowdayGold = 500;
constexpr int kFirstFlakeGold = 200;

class ServerCrash : public GameTest {
protected:
    void SetUp() override {
        server_.Start();
        options_.server_url = server_.url();
        LaunchToHall();
    }

    void KillServer() { server_.process().Kill(); }

    void AwaitDialog(const char* key) {
        game().WaitUntil(key, [&] {
            return game().IsShown("SelectPanel") && !game().IsShown("MaskPanel") &&
                   game().Text("SelectPanel/des") == ScriptText(key);
        });
    }
    void Confirm() { game().Click("SelectPanel/single_panel/single"); }

    /// By the dialog that is on screen.
    void ReconnectToRestartedServer() {
        server_.Start(kShortBattles);
        const auto stale = self::player;
        Confirm();
        game().WaitUntil("the player to be reloaded", [&] { return self::player != stale; });
        game().WaitGone("MaskPanel");
        EXPECT_FALSE(game().IsShown("SelectPanel"));
    }

    void RecoverFromBattle(const char* dialog_key = "BattleTcp_006") {
        AwaitDialog(dialog_key);
        Confirm();
        game().Wait("HallPanel");
        game().WaitGone("LoadPanel");
        AwaitDialog("HallPanel_018");
        ReconnectToRestartedServer();
        DismissCelebrations(game());
    }

    void OpenCodeForm() {
        game().Click(InHall(hall_button::kSettings));
        game().Click(InSettingsMenu("code_btn"));
    }
    void SendCode(const char* code) {
        game().Type("SetPanel/code_panel/code_input", code);
        game().Click("SetPanel/code_panel/get_btn");
    }

    ServerProcess server_;
};

TEST_F(ServerCrash, InTheHallKeepsWhatWasGrantedAndGrantsNothingTwice) {
    OpenCodeForm();
    SendCode("SNOWDAY");
    game().Wait("GainPanel");
    KillServer();
    AwaitDialog("GameTcp_004");
    Confirm();
    AwaitDialog("GameTcp_004");
    ReconnectToRestartedServer();
    EXPECT_EQ(self::player->gold(), kSnowdayGold);
    game().Click("GainPanel/bg");
    SendCode("SNOWDAY");
    game().WaitGone("MaskPanel");
    EXPECT_EQ(Toast(), ScriptText("Server_used_code"));

    // A request that dies with the server can be made again.
    server_.process().Pause();
    SendCode("FIRSTFLAKE");
    game().Step(3);
    KillServer();
    AwaitDialog("GameTcp_004");
    ReconnectToRestartedServer();
    EXPECT_EQ(self::player->gold(), kSnowdayGold);
    SendCode("FIRSTFLAKE");
    game().Wait("GainPanel");

    LaunchToHall();
    EXPECT_EQ(self::player->gold(), kSnowdayGold + kFirstFlakeGold);
}

TEST_F(ServerCrash, WhileLoadingLeadsBackToTheHallAndOnToANewBattle) {
    AskForOnlineBattle(game());
    game().Wait("LoadPanel");
    KillServer();
    // The game's link goes first, and the battle's links close with its reason; the wait for the battle's
    // readiness then ends without a word of its own.
    RecoverFromBattle();

    AskForOnlineBattle(game());
    AwaitBattle(game());
}

TEST_F(ServerCrash, InBattlePaysNothingButAFinishedOneIsPaidOnce) {
    AskForOnlineBattle(game());
    AwaitBattle(game());
    KillServer();
    RecoverFromBattle();
    EXPECT_EQ(self::player->battle_num(), 0);
    EXPECT_EQ(self::player->gold(), 0);

    AskForOnlineBattle(game());
    AwaitBattle(game());
    RigPlace(2);  // Earns an achievement, which the hall wants to claim while the link is still down.
    game().WaitUntil("the rewards", [] { return self::player->battle_num() == 1; });
    KillServer();
    const kez::player_t paid = *self::player;
    EXPECT_GT(paid.gold(), 0);
    RecoverFromBattle();
    EXPECT_EQ(self::player->battle_num(), 1);
    EXPECT_EQ(self::player->gold(), paid.gold());
    EXPECT_EQ(self::player->exp(), paid.exp());
    EXPECT_EQ(self::player->cup(), paid.cup());
}

}  // namespace
}  // namespace test
