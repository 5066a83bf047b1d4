// The shop, its dialogs, the chests, the daily sign-in, sharing and the token screens.

#include "game/lobby/shop/buy_panel.h"
#include "game/lobby/shop/sell_panel.h"
#include "game/lobby/shop/shop_panel.h"
#include "game/lobby/shop/use_panel.h"

namespace app {

using namespace game;

void WireShop() {
    GUIRoot::Register<ShopPanel>("ShopPanel");
    GUIRoot::Register<BuyPanel>("BuyPanel");
    GUIRoot::Register<SellPanel>("SellPanel");
    GUIRoot::Register<UsePanel>("UsePanel");
}

}  // namespace app
