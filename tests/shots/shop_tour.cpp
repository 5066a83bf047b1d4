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
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        player.set_jewel(500);
        player.set_snow(800);
        player.add_fashion_id(101);
    });
    LaunchToHall();
    GUIRoot::ShowGUI("ShopPanel", {});
    Shot("shop_items", 1);
    for (const auto& [button, name] : {std::pair{"role_btn", "shop_roles"},
                                       {"effect_btn", "shop_effects"},
                                       {"chest_btn", "shop_roulette"},
                                       {"recharge_btn", "shop_recharge"}}) {
        game.Click(std::string("ShopPanel/Anchor_left/left_panel/") + button);
        Shot(name);
    }
    game.Click("ShopPanel/Anchor_left/left_panel/item_btn");
    game.Click("ShopPanel/view_root/shop_view/shop_res/1001");
    game.Click("BuyPanel/buy_panel/add_ten_btn");
    Shot("shop_buy");
    game.Click("BuyPanel/buy_panel/no_btn");
    game.Click("ShopPanel/Anchor_left/left_panel/effect_btn");
    game.Click("ShopPanel/view_root/shop_view/3102/3102");
    Shot("shop_buy_fashion");
}

TEST_F(Tour, ShopBagDialogs) {
    Driver& game = LaunchToHall();
    game.application().server().EditPlayer(self::player->guid(), [](kez::player_t& player) {
        game::rules::AddItem(player, kFragment, 7);
        game::rules::AddItem(player, kParcel, 3);
    });
    LaunchToHall();
    GUIRoot::ShowGUI("SellPanel", {kFragment});
    game.Click("SellPanel/main_panel/add_btn");
    Shot("bag_sell");
    game.Click("SellPanel/main_panel/no_btn");
    GUIRoot::ShowGUI("UsePanel", {kParcel});
    Shot("bag_use");
}

}  // namespace
}  // namespace test
