/*
 * Registers direct handlers, fixes each opcode's route and dispatches by opcode.
 */
#include "game/net/direct_net_message.h"

namespace game {

engine::Subscription DirectNetMessage::AddDirectNetEvent(opclient_t opcode, NetMessage handler, bool exp) {
    // Must come before Add, after which the opcode would already be known.
    if (!directNetEvents.Knows(opcode)) (exp ? bothNetList : directNetList).insert(opcode);
    return directNetEvents.Add(opcode, std::move(handler));
}

void DirectNetMessage::Deal(const s_net_message& message) {
    directNetEvents.Dispatch(message.opcode, message);
}

}  // namespace game
