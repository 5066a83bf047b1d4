/*
 * Adds the prices and the sell request to the shared item dialog: ShowPrice runs again at each
 * quantity change, and Send runs from Confirm once the request is booked.
 */
#include "game/lobby/shop/sell_panel.h"

#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/shop/item_requests.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {

void SellPanel::ShowPrice() {
    const tdic_reward* item = Item();
    if (!item) return;
    const tdic_reward* currency = Config::get_t_resource(item->sell_type);
    const std::string& colour = FontColor(currency ? currency->color : 0);
    if (currency) {
        IconPanel::SetIcon(Get<Sprite>("main_panel/infor_panel/item_price/icon"), currency->small_icon);
        IconPanel::SetIcon(Get<Sprite>("main_panel/sell_price"), currency->small_icon);
    }
    SetText("main_panel/infor_panel/item_price", colour + std::to_string(item->sell));
    // When PriceOf yields no value, the total reads 0.
    SetText("main_panel/sell_price/Label",
            colour + std::to_string(rules::PriceOf(item->sell, item_num_).value_or(0)));
}

bool SellPanel::Send() {
    // Checked against the player's current data; false makes Confirm release its booking, and
    // nothing is sent.
    if (rules::CheckSell(*self::player, Item(), item_num_) != rules::Refused::kOk) return false;
    ItemRequests::Sell(item_id_, item_num_, {this, &SellPanel::Answered});
    return true;
}

}  // namespace game
