/*
 * Takes shots of the account screens, the shared pop-ups and the widgets that the icon factories
 * build. The account test clicks its way through as a player would, while the other two call
 * GUIRoot and the factories directly with values of their own, so no play has to lead up to a
 * picture.
 */
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/data/tables/text_tables.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/prompts.h"
#include "game/net/proto/records/player.pb.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using namespace game;

TEST_F(Tour, AccountScreen) {
    options_.account = true;
    Driver& game = Launch();
    game.Wait("StartPanel/acc_panel");
    Shot("account_menu");
    game.Click("StartPanel/acc_panel/acc_mod_btn");
    game.Click("StartPanel/Anchor_bottom/mod_panel/mod_btn");
    Shot("account_change_password");
    game.Click("StartPanel/Anchor_bottom/mod_panel/mod_close_btn");
    game.Click("StartPanel/acc_panel/acc_login_btn");
    Shot("account_sign_in");
    game.Click("StartPanel/Anchor_bottom/login_panel/log_close_btn");
    game.Click("StartPanel/acc_panel/acc_regist_btn");
    Shot("account_register");
    game.Click("StartPanel/Anchor_bottom/register_panel/register_btn");
    game.Wait("StartPanel/start_panel");
    Shot("account_start");
    game.Click("StartPanel/start_panel/start_btn");
    game.Wait("LoadPanel");
    Shot("loading", 1.3f);
}

TEST_F(Tour, SharedPopUps) {
    LaunchToHall();
    game().WaitGone("MessagePanel");
    // Opens one panel, takes the shot and hides the panel again, so that each pop-up is pictured
    // without the one before it.
    const auto show = [&](const std::string& shot, const std::string& panel, const Params& param) {
        GUIRoot::ShowGUI(panel, param);
        Shot(shot, 1.3f);
        GUIRoot::HideGUI(panel, true);
    };
    show("dialog", "SelectPanel", {ScriptText("PlayerData_002"), ScriptText("PlayerData_003")});
    // Parameters count by their place: the nullptr leaves the third one empty so that the last
    // text stays the fourth.
    show("dialog_choice", "SelectPanel",
         {ScriptText("GameTcp_004"), ScriptText("GameTcp_005"), nullptr, ScriptText("GameTcp_007")});
    show("wait_mask", "MaskPanel", {});
    show("toast_long", "MessagePanel",
         {ScriptText("Server_battle_not_counted") + " " + ScriptText("Server_counts_not_taken")});
    show("rewards", "GainPanel",
         {std::vector<Rds>{{kRewardResource, kResourceGold, 500},
                           {kRewardResource, kResourceTokenPoint, 125},
                           {kRewardItem, 10002006, 3},
                           {kRewardHeadFrame, 4, 1},
                           {kRewardFashion, 302, 1}}});
    // Seventeen rewards, enough to make the list scroll. Odd numbers give gold and even ones
    // jewels, and the amount is the running number (1 gold, 2 jewels, up to 17 gold), so each icon
    // can be told from the others in the picture.
    std::vector<Rds> many;
    for (int each = 1; each <= 17; ++each)
        many.push_back({kRewardResource, each % 2 ? kResourceGold : kResourceJewel, each});
    show("rewards_scrolling", "GainPanel", {many});
    show("detail_item", "DetailPanel", {DetailKey(kRewardItem, 50010001)});
    show("detail_talent", "DetailPanel", {"11+3"});
}

TEST_F(Tour, FactoryWidgetsUnderTheBackBar) {
    LaunchToHall();
    GUIRoot::HideGUI("HallPanel", true);
    GUIRoot::HideGUI("MessagePanel", true);
    game().Step();
    // The player's values are set before BackPanel is shown, so that whatever it reads on opening
    // is already in place.
    self::player->set_cup(27);
    self::player->set_qixp(1234567);
    self::add_resource(kResourceJewel, 99999);
    GUIRoot::ShowGUI("BackPanel", {});

    IconPanel& icons = *IconPanel::Instance;
    Object& sheet = icons.object();
    float x = -760;
    int quality = 0;
    for (const char* model : {"item_res", "effect_res", "role_res", "battle_item_res", "reward_res"}) {
        // x grows by 160 before each use, so the five icons stand at -600 to 40 and the three
        // avatars below carry the row on at 200, 360 and 520. The remainder binds tighter than the
        // sum, so the fourth argument runs 11, 12, 13, 11, 12.
        Object& icon =
            Attach(*icons.GetIcon(model, {}, "head_1002", 11 + quality++ % 3, 25), sheet, {x += 160, 280});
        // Switches on each child of the icon, also those that GetIcon left hidden, so that one
        // shot shows all the marks together.
        for (const Ref<Object>& mark : icon.children()) mark->SetActive(true);
    }
    for (const char* model : {"avatar_res", "social_res", "avatar_res_mask"}) {
        Attach(*AvaIconPanel::Instance->GetAvatarSex(model, {}, self::player->avatar_on(), "", 2, 0), sheet,
               {x += 160, 280});
    }
    Attach(icons.GetCup(27, false, true, true), sheet, {-460, -400});
    Attach(icons.GetCup(48, false, true, true), sheet, {40, -400});
    Attach(icons.GetCup(2, false, false, false), sheet, {400, -40});
    Attach(icons.GetCup(48, false, false, false), sheet, {600, -40});
    Attach(icons.GetCupInf(27), sheet, {400, -200});
    Attach(icons.GetCupInf(48), sheet, {400, -280});
    Shot("factory_widgets");
}

}  // namespace
}  // namespace test
