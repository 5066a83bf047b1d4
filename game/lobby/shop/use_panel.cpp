#include "game/lobby/shop/use_panel.h"

#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/net/proto/shop.pb.h"

namespace game {

void UsePanel::OnInit() {
    ItemDialog::OnInit();
    OnReply(opclient_t::SMSG_ITEM_APPLY, &UsePanel::SMSG_ITEM_APPLY);
}

bool UsePanel::Send() {
    const tdic_reward* item = Item();
    if (rules::CheckUse(*self::player, item, item_num_) != rules::Refused::kOk) return false;
    const tdic_itembox* box = Config::get_t_item_box(item->def1);
    protocol::game::cmsg_item_apply request;
    request.set_item_id(item_id_);
    request.set_num(item_num_);
    request.set_item_index(box ? box->index : 0);
    GameTcp::Send(opclient_t::CMSG_ITEM_APPLY, request, {opclient_t::SMSG_ITEM_APPLY});
    return true;
}

// The server has opened them, so the grant is booked whatever the local copy says.
void UsePanel::SMSG_ITEM_APPLY(const protocol::game::smsg_item_apply& reply) {
    const std::vector<Rds> grants = self::count_reward(reply);
    for (const Rds& grant : grants) self::add_reward(grant, false);
    Remove();
    if (!grants.empty()) GUIRoot::ShowGUI("GainPanel", {grants});
    Finish();
}

}  // namespace game
