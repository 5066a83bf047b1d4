#include "game/net/direct_net_message.h"

#include <set>

#include "game/shell/handler_table.h"

namespace game {
namespace {

HandlerTable<opclient_t, s_net_message> directNetEvents;
std::set<opclient_t> directNetList = {
    opclient_t::SMSG_BATTLE_LINK,   opclient_t::SMSG_BATTLE_OP, opclient_t::SMSG_BATTLE_ZHEN,
    opclient_t::SMSG_BATTLE_FINISH, opclient_t::SMSG_GUIDE,     opclient_t::SMSG_BATTLE_KICK,
};
std::set<opclient_t> bothNetList;

}  // namespace

engine::Subscription DirectNetMessage::AddDirectNetEvent(opclient_t opcode, NetMessage handler, bool exp) {
    if (!directNetEvents.Knows(opcode)) (exp ? bothNetList : directNetList).insert(opcode);
    return directNetEvents.Add(opcode, std::move(handler));
}

void DirectNetMessage::Deal(const s_net_message& message) {
    directNetEvents.Dispatch(message.opcode, message);
}

bool DirectNetMessage::IsDirectOnly(opclient_t opcode) { return directNetList.contains(opcode); }

bool DirectNetMessage::IsForBoth(opclient_t opcode) { return bothNetList.contains(opcode); }

}  // namespace game
