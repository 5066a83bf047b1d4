#include "game/lobby/shop/item_requests.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "game/data/rules/economy.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/widgets/pending_requests.h"
#include "game/net/message.h"
#include "game/net/proto/shop.pb.h"

namespace game {
namespace {

struct Asked {
    opclient_t reply;
    int id;  ///< The shop row, or the item.
    int num;
    ItemRequests::Answered answered;
};

PendingRequests<Asked> pending;

std::optional<Asked> AnswerOf(opclient_t reply) {
    return pending.Answer([reply](const Asked& asked) { return asked.reply == reply; });
}

void RemoveItems(const Asked& asked) {
    self::delete_item_num(asked.id, std::min(asked.num, self::get_item_num(asked.id)));
}

// The server has taken the payment, so the purchase is booked whatever the local copy says.
void SMSG_ITEM_BUY(const s_net_message& message) {
    const std::optional<Asked> asked = AnswerOf(opclient_t::SMSG_ITEM_BUY);
    if (!asked) return;
    const Grants grants = Grants::Of(Decode<protocol::game::smsg_item_buy>(message.buffer));
    if (const tdic_shop* row = Config::get_t_shop(asked->id)) {
        self::add_resource(row->past_type, -rules::PriceOf(row->price, asked->num).value_or(0), false);
        if (row->type == rules::kShopRoles) self::add_all_type_num(rules::kProgressRoleBought, 1);
    }
    grants.Book(false);
    asked->answered(grants);
}

// The server has sold them, so the sale is booked whatever the local copy says.
void SMSG_ITEM_SELL() {
    const std::optional<Asked> asked = AnswerOf(opclient_t::SMSG_ITEM_SELL);
    if (!asked) return;
    const tdic_reward* item = Config::get_t_item(asked->id);
    if (!item) return asked->answered({});
    const Rds grant = rules::SaleReward(*item, asked->num);
    RemoveItems(*asked);
    self::add_reward(grant, false);
    if (item->type == kItemFragment) self::add_all_type_num(rules::kProgressFragmentSold, 1);
    asked->answered({{grant}, {}});
}

// The server has opened them, so the grant is booked whatever the local copy says.
void SMSG_ITEM_APPLY(const s_net_message& message) {
    const std::optional<Asked> asked = AnswerOf(opclient_t::SMSG_ITEM_APPLY);
    if (!asked) return;
    const Grants grants{self::count_reward(Decode<protocol::game::smsg_item_apply>(message.buffer)), {}};
    grants.Book(false);
    RemoveItems(*asked);
    asked->answered(grants);
}

// A refusal does not say which request it answers. Like the mask, it is taken for the oldest on its way.
void SMSG_ERROR() { pending.Answer(); }

void Send(opclient_t opcode, const google::protobuf::Message& request, Asked asked) {
    // Heard for as long as the program runs, so that an answer is booked whichever screen is open.
    static const std::array<Subscription, 4> listening = {
        Message::register_net_handle(opclient_t::SMSG_ITEM_BUY, {kForever, &SMSG_ITEM_BUY}),
        Message::register_net_handle(opclient_t::SMSG_ITEM_SELL, {kForever, &SMSG_ITEM_SELL}),
        Message::register_net_handle(opclient_t::SMSG_ITEM_APPLY, {kForever, &SMSG_ITEM_APPLY}),
        Message::register_net_handle(opclient_t::SMSG_ERROR, {kForever, &SMSG_ERROR}),
    };
    const opclient_t reply = asked.reply;
    pending.Send(std::move(asked));
    GameTcp::Send(opcode, request, {reply});
}

}  // namespace

void ItemRequests::Buy(int row, int num, Answered answered) {
    protocol::game::cmsg_item_buy request;
    request.set_id(row);
    request.set_num(num);
    Send(opclient_t::CMSG_ITEM_BUY, request, {opclient_t::SMSG_ITEM_BUY, row, num, std::move(answered)});
}

void ItemRequests::Sell(int item, int num, Answered answered) {
    protocol::game::cmsg_item_sell request;
    request.set_id(item);
    request.set_num(num);
    Send(opclient_t::CMSG_ITEM_SELL, request, {opclient_t::SMSG_ITEM_SELL, item, num, std::move(answered)});
}

void ItemRequests::Use(int item, int num, int box_index, Answered answered) {
    protocol::game::cmsg_item_apply request;
    request.set_item_id(item);
    request.set_num(num);
    request.set_item_index(box_index);
    Send(opclient_t::CMSG_ITEM_APPLY, request, {opclient_t::SMSG_ITEM_APPLY, item, num, std::move(answered)});
}

}  // namespace game
