// Lobby requests and the launcher's start-up against a server that is killed while they are on their way.

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <functional>

#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "game/shell/shell_hooks.h"
#include "tests/driver/game_test.h"
#include "tests/driver/hall_paths.h"
#include "tests/processes/support/server_process.h"

namespace test {
namespace {

using namespace game;
using testing::StartsWith;

constexpr int kHorn = 50010001;
constexpr int kHornRow = 1001;
const std::string kBox = "MsgBox/ani/";

/// A request that changes the player, and the screen from which a player sends it.
struct Request {
    const char* kind;
    std::function<void(Driver&)> open;
    std::function<void(Driver&)> send;
    /// What the request changes, as the player's store holds it.
    std::function<std::string()> held;
    bool needs_jewels = false;
};

std::string Balances() {
    return fmt::format("gold {} jewels {} horns {}", self::player->gold(), self::player->jewel(),
                       self::get_item_num(kHorn));
}

void OpenCodeForm(Driver& game) {
    game.Click(InHall(hall_button::kSettings));
    game.Click(InSettingsMenu("code_btn"));
    game.Type("SetPanel/code_panel/code_input", "SNOWDAY");
}

const Request kRequests[] = {
    {"gift code", OpenCodeForm, [](Driver& game) { game.Click("SetPanel/code_panel/get_btn"); }, Balances},
    {"mail",
     [](Driver& game) {
         const std::string rows = "MailPanel/mail_panel/mail_view/content/";
         game.Click(InHall(hall_button::kMail));
         game.Wait("MailPanel/mail_panel");
         game.WaitGone("MaskPanel");
         game.Click(rows + game.Find(rows)->children().back()->name());
     },
     [](Driver& game) { game.Click("MailPanel/detail_panel/get_btn"); }, Balances},
    {"sign-in",
     [](Driver& game) {
         GUIRoot::ShowGUI("SignPanel", {});
         game.Wait("SignPanel/main_panel/sign_btn");
     },
     [](Driver& game) { game.Click("SignPanel/main_panel/sign_btn"); },
     [] { return fmt::format("{} signed {}", Balances(), self::player->sign_finish()); }},
    {"profile details",
     [](Driver& game) {
         game.Click("TopPanel/Anchor_top_left/account_info/avatar_inf/avatar");
         game.Click("ZonePanel/home_panel/self_panel/alter_data_btn");
         game.Click("ZonePanel/data_panel/sex_inf/girl");
         game.Click("ZonePanel/data_panel/country_show/cells/5");
     },
     [](Driver& game) { game.Click("ZonePanel/data_panel/confirm_btn"); },
     [] { return fmt::format("sex {} region {}", self::player->sex(), self::player->region_id()); }},
    {"shop purchase",
     [](Driver& game) {
         GUIRoot::ShowGUI("ShopPanel", {});
         game.Click("ShopPanel/view_root/shop_view/shop_res/" + std::to_string(kHornRow));
     },
     [](Driver& game) { game.Click("BuyPanel/buy_panel/ok_btn"); }, Balances, /*needs_jewels=*/true},
};

class LostRequests : public GameTest {
protected:
    void AwaitDialog(const char* key) {
        game().WaitUntil(key, [&] {
            return game().IsShown("SelectPanel") && !game().IsShown("MaskPanel") &&
                   game().Text("SelectPanel/des") == ScriptText(key);
        });
    }

    void ToHall() {
        LaunchToHall();
        game().WaitGone("MessagePanel");
    }

    /// Redeems a gift code, for a player who starts with none.
    void EarnJewels() {
        OpenCodeForm(game());
        game().Click("SetPanel/code_panel/get_btn");
        game().Wait("GainPanel/bg");
        ToHall();
    }
};

TEST_F(LostRequests, ChangeNothingUntilAnsweredAndKeepWhatWasAnsweredOnce) {
    for (const Request& request : kRequests) {
        SCOPED_TRACE(request.kind);
        const TempFolder data;
        ServerProcess server;
        server.Start();
        options_.data_dir = data.path();
        options_.server_url = server.url();
        ToHall();
        if (request.needs_jewels) EarnJewels();

        request.open(game());
        const std::string before = request.held();
        server.process().Pause();
        request.send(game());
        game().Step(3);  // Written to a server that never reads it.
        server.process().Kill();
        AwaitDialog("GameTcp_004");
        server.Start();
        const auto stale = self::player;
        game().Click("SelectPanel/single_panel/single");
        game().WaitUntil("the player to be reloaded", [&] { return self::player != stale; });
        game().WaitGone("MaskPanel");
        EXPECT_FALSE(game().IsShown("SelectPanel"));
        EXPECT_EQ(request.held(), before) << "the lost request changed nothing";

        ToHall();
        request.open(game());
        request.send(game());
        game().WaitUntil("the answer", [&] { return request.held() != before; });
        game().WaitGone("MaskPanel");
        const std::string after = request.held();

        // What was answered outlives the server.
        server.process().Kill();
        server.Start();
        ToHall();
        EXPECT_EQ(request.held(), after);
        Quit();
    }
}

class LostBoot : public GameTest {
protected:
    LostBoot() {
        options_.launcher = true;
        server_.Start();
        options_.server_url = server_.url();
    }

    ServerProcess server_;
};

TEST_F(LostBoot, AVersionCheckCutOffEndsInItsBoxAndTheNextStartGoesIn) {
    server_.process().Pause();
    Launch().Step(2);  // The check has gone out, to a server that never answers it.
    server_.process().Kill();
    game().Wait(kBox + "btn_entry");
    EXPECT_EQ(game().Text(kBox + "info"), " Version check failed. Please try again!");
    game().Click(kBox + "btn_entry");
    game().WaitUntil("the program to quit", [&] { return !game().application().running(); });

    server_.Start();
    Launch();
    game().Wait(kBox + "btn_entry");
    EXPECT_THAT(game().Text(kBox + "info"), StartsWith("Detected"));
    game().Click(kBox + "btn_entry");
    game().Wait("HallPanel");
}

}  // namespace
}  // namespace test
