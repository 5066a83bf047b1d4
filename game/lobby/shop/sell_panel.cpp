#include "game/lobby/shop/sell_panel.h"

#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/shop/shortage.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/shop.pb.h"

namespace game {

void SellPanel::OnInit() {
    ItemDialog::OnInit();
    OnReply(opclient_t::SMSG_ITEM_SELL, &SellPanel::SMSG_ITEM_SELL);
}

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
    SetText("main_panel/sell_price/Label",
            colour + std::to_string(rules::PriceOf(item->sell, item_num_).value_or(0)));
}

bool SellPanel::Send() {
    if (rules::CheckSell(*self::player, Item(), item_num_) != rules::Refused::kOk) return false;
    protocol::game::cmsg_item_sell request;
    request.set_id(item_id_);
    request.set_num(item_num_);
    GameTcp::Send(opclient_t::CMSG_ITEM_SELL, request, {opclient_t::SMSG_ITEM_SELL});
    return true;
}

// The server has sold them, so the sale is booked whatever the local copy says.
void SellPanel::SMSG_ITEM_SELL() {
    const tdic_reward* item = Item();
    if (!item) return CloseSelf();
    const Rds grant = rules::SaleReward(*item, item_num_);
    Remove();
    self::add_reward(grant, false);
    if (item->type == kItemFragment) self::add_all_type_num(rules::kProgressFragmentSold, 1);
    GUIRoot::ShowGUI("GainPanel", {std::vector<Rds>{grant}});
    Finish();
}

}  // namespace game
