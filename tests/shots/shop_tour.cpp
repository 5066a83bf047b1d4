/*
 * Shoots the shop, the bag's dialogs, the chests, the sign-in and share pages, and the token
 * exchange with its wallet and reward pages. Every test launches, edits the player on the local
 * server, and launches again before opening anything. Within a test the steps form one chain: each
 * click relies on the panel the previous one left open, so dialogs are closed before moving on.
 */
#include "game/data/rules/possessions.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/gui_root.h"
#include "tests/driver/game_test.h"

namespace test {
namespace {

using game::GUIRoot;
using game::self;

constexpr int kFragment = 10001001;
constexpr int kParcel = 30010001;

/// Nothing in the hall leads to the shop, so the tour opens it by name.
TEST_F(Tour, Shop) {
    // This reference is still used after the second launch below, so both launches have to give
    // the same driver.
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_jewel(500);
        player.set_snow(800);
        player.add_fashion_id(101);
    });
    LaunchToHall();
    // The hall panel is hidden first because the shop is shown directly, without a button that
    // would leave the hall.
    GUIRoot::HideGUI("HallPanel", true);
    GUIRoot::ShowGUI("ShopPanel", {});
    Shot("shop_items", 1);
    // Each pair is a tab's button and the name of its shot. The item tab is missing because the
    // shop opens on it, in the shot above.
    for (const auto& [button, name] : {std::pair{"role_btn", "shop_roles"},
                                       {"effect_btn", "shop_effects"},
                                       {"chest_btn", "shop_roulette"},
                                       {"recharge_btn", "shop_recharge"}}) {
        game.Click(std::string("ShopPanel/Anchor_left/left_panel/") + button);
        Shot(name);
    }
    // The loop ends on the recharge tab, so the item tab is chosen again before an item is
    // clicked.
    game.Click("ShopPanel/Anchor_left/left_panel/item_btn");
    game.Click("ShopPanel/view_root/shop_view/shop_res/1001");
    game.Click("BuyPanel/buy_panel/add_ten_btn");
    Shot("shop_buy");
    ExpectToastClearOfTitles();
    // Declining closes the dialog without buying, which frees the tabs for the next click.
    game.Click("BuyPanel/buy_panel/no_btn");
    game.Click("ShopPanel/Anchor_left/left_panel/effect_btn");
    game.Click("ShopPanel/view_root/shop_view/3102/3102");
    Shot("shop_buy_fashion");
    ExpectToastClearOfTitles();
}

TEST_F(Tour, ShopBagDialogs) {
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        // The local variable game does not get in the way here: a name before :: is looked up
        // among namespaces and types only.
        game::rules::AddItem(player, kFragment, 7);
        game::rules::AddItem(player, kParcel, 3);
    });
    LaunchToHall();
    // The dialogs take the item's id as their argument, so the item must already be in the
    // player's record.
    GUIRoot::ShowGUI("SellPanel", {kFragment});
    game.Click("SellPanel/main_panel/add_btn");
    Shot("bag_sell");
    ExpectToastClearOfTitles();
    game.Click("SellPanel/main_panel/no_btn");
    GUIRoot::ShowGUI("UsePanel", {kParcel});
    Shot("bag_use");
    ExpectToastClearOfTitles();
}

TEST_F(Tour, Chests) {
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        // Setting an entry does not lengthen the list, so the record must already hold at least
        // three boxes.
        player.set_box_ids(0, 2);
        player.set_box_ids(1, 3);
        player.set_box_ids(2, 1);
        player.set_box_zd_num(2);
        player.set_jewel(40);
    });
    LaunchToHall();
    game.Click("HallPanel/Anchor_top_right/top_right_panel/chest_btn");
    Shot("chests", 1);
    ExpectToastClearOfTitles();
    // Chest 2 is seen locked, then set unlocking, then opened again to show the change.
    game.Click("ChestShowPanel/main_panel/Scroll View/content/chest_res/2");
    Shot("chest_locked");
    ExpectToastClearOfTitles();
    game.Click("ChestPanel/open_panel/lock_btn");
    // The mask has to be gone before the shot, or it would cover the page.
    game.WaitGone("MaskPanel");
    Shot("chests_unlocking", 1);
    game.Click("ChestShowPanel/main_panel/Scroll View/content/chest_res/2");
    Shot("chest_unlocking");
    game.Click("ChestPanel/open_panel/close_btn");
    // Chest 1 is opened while chest 2 is still unlocking, which is the state this shot is for.
    game.Click("ChestShowPanel/main_panel/Scroll View/content/chest_res/1");
    Shot("chest_other_unlocking");
}

TEST_F(Tour, ChestReveal) {
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_box_zd_num(3);
        game::rules::AddItem(player, kFragment, 4);
    });
    LaunchToHall();
    game.Click("HallPanel/Anchor_top_right/top_right_panel/chest_btn");
    // The battle chest has its own place outside the scrolled list, and is opened without an
    // unlocking step.
    game.Click("ChestShowPanel/main_panel/battle_chest/icon");
    Shot("chest_battle");
    game.Click("ChestPanel/open_panel/open_btn");
    game.WaitGone("MaskPanel");
    Shot("chest_reveal", 1.5f);
    // A click on the background moves the reveal on to its next part.
    game.Click("ChestPanel/bg");
    Shot("chest_reveal_second", 1.5f);
}

TEST_F(Tour, SignInAndSharing) {
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_sign_index(3);
        player.set_sign_finish(0);
        player.set_fenxiang_num(5);
        player.set_fenxiang_state(1);
    });
    LaunchToHall();
    GUIRoot::ShowGUI("SignPanel", {});
    Shot("sign_in");
    ExpectToastClearOfTitles();
    game.Click("SignPanel/main_panel/close_btn");
    GUIRoot::ShowGUI("SharePanel", {1});
    Shot("share");
    ExpectToastClearOfTitles();
    game.Click("SharePanel/main_panel/share_btn");
    // The chooser lies over the share page, so its backdrop is checked as well as shot.
    EXPECT_TRUE(game.IsShown("SharePanel/chooser_bg")) << "the share page dims under the chooser";
    Shot("share_choose");
    ExpectToastClearOfTitles();
}

TEST_F(Tour, Tokens) {
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_qixp(600'000);
        player.set_qix(50'000);
    });
    LaunchToHall();
    game.Click("TopPanel/Anchor_top_right/qix_pro/withdraw_btn");
    // An amount is added before the withdrawal is sent.
    game.Click("ExchangePanel/withdraw/left_panel/content/add_btn");
    game.Click("ExchangePanel/withdraw/left_panel/content/extract_btn");
    game.WaitGone("MaskPanel");
    Shot("tokens_withdraw", 1);
    ExpectToastClearOfTitles();
    game.Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game.Click("TopPanel/Anchor_top_right/jewel_pro/rechag_btn");
    Shot("tokens_exchange");
    ExpectToastClearOfTitles();
    game.Click("ExchangePanel/recharge/panel/content/r_extract_btn");
    game.Wait("WalletSelect/root/tp_btn");
    Shot("tokens_wallet");
    ExpectToastClearOfTitles();
    game.Click("WalletSelect/root/exit");
    // Wrapped in std::string so that the panel is handed a string and not a pointer to characters.
    GUIRoot::ShowGUI("WalletConnectPanel", {std::string("wc:glimmock@2?relay-protocol=irn")});
    Shot("tokens_wallet_code");
    ExpectToastClearOfTitles();
    game.Click("WalletConnectPanel/box/close_btn");
    // Closing the code brings up a one-button message, which must be answered before the back
    // button is pressed.
    game.Click("SelectPanel/single_panel/single");
    game.Click("BackPanel/Anchor_top_left/top_left_panel/back_btn");
    game.Click("HallPanel/Anchor_top_right/top_right_panel/nft_reward_btn");
    game.Wait("NftRewardPanel/anchor/content/get_btn");
    Shot("nft_rewards");
    ExpectToastClearOfTitles();
    game.Click("NftRewardPanel/anchor/content/get_btn");
    // The claim shows the gain panel first; only after that is dismissed does the test look for
    // the claimed mark on the button.
    game.Wait("GainPanel/bg");
    game.Click("GainPanel/bg");
    game.Wait("NftRewardPanel/anchor/content/get_btn/yes_get");
    Shot("nft_rewards_claimed");
}

}  // namespace
}  // namespace test
