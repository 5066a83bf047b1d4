// The shop, its dialogs, the chests, the daily sign-in, sharing and the token screens.

#include "game/flow/server_hooks.h"
#include "game/lobby/shop/buy_panel.h"
#include "game/lobby/shop/chest_panel.h"
#include "game/lobby/shop/chest_show_panel.h"
#include "game/lobby/shop/exchange_panel.h"
#include "game/lobby/shop/nft_reward_panel.h"
#include "game/lobby/shop/sell_panel.h"
#include "game/lobby/shop/share_panel.h"
#include "game/lobby/shop/shop_panel.h"
#include "game/lobby/shop/sign_panel.h"
#include "game/lobby/shop/use_panel.h"
#include "game/lobby/shop/wallet_connect_panel.h"
#include "game/lobby/shop/wallet_select.h"

namespace app {

using namespace game;

// Each panel is registered under a text equal to its class name. The compiler does not compare the
// two, so a renamed class keeps its old text until this list is edited too. ShopPanel's hook for
// the roll reward is not here but in WireNotices.
void WireShop() {
    GUIRoot::Register<ShopPanel>("ShopPanel");
    GUIRoot::Register<BuyPanel>("BuyPanel");
    GUIRoot::Register<SellPanel>("SellPanel");
    GUIRoot::Register<UsePanel>("UsePanel");
    GUIRoot::Register<SignPanel>("SignPanel");
    GUIRoot::Register<SharePanel>("SharePanel");
    GUIRoot::Register<ChestShowPanel>("ChestShowPanel");
    GUIRoot::Register<ChestPanel>("ChestPanel");
    GUIRoot::Register<ExchangePanel>("ExchangePanel");
    GUIRoot::Register<NftRewardPanel>("NftRewardPanel");
    GUIRoot::Register<WalletSelect>("WalletSelect");
    GUIRoot::Register<WalletConnectPanel>("WalletConnectPanel");
    // The refresh is the panel's own InitPanel, so whatever is changed in that set-up also happens
    // on a refresh asked for through this hook.
    ServerHooks::refresh_share_panel = &SharePanel::InitPanel;
}

}  // namespace app
