#pragma once

#include <set>

#include "engine/core/subscription.h"
#include "game/shell/handler.h"
#include "game/shell/handler_table.h"

namespace game {

/// The handlers of battle traffic, which bypasses the hub, and the lists of the opcodes that take this path.
/// They last for the process.
class DirectNetMessage {
public:
    /// An opcode's first handler decides its route for the rest of the process: with `exp` it reaches the hub
    /// as well, otherwise only direct handlers.
    static engine::Subscription AddDirectNetEvent(opclient_t opcode, NetMessage handler, bool exp = false);
    /// Ends a registration before its holder goes. The route stays.
    static void RemoveDirectNetEvent(engine::Subscription& registration) { registration.Cancel(); }

    static void Deal(const s_net_message& message);

    static bool IsDirectOnly(opclient_t opcode) { return directNetList.contains(opcode); }
    static bool IsForBoth(opclient_t opcode) { return bothNetList.contains(opcode); }

private:
    static inline HandlerTable<opclient_t, s_net_message> directNetEvents;
    /// Routed to direct handlers only.
    static inline std::set<opclient_t> directNetList = {
        opclient_t::SMSG_BATTLE_LINK,   opclient_t::SMSG_BATTLE_OP, opclient_t::SMSG_BATTLE_ZHEN,
        opclient_t::SMSG_BATTLE_FINISH, opclient_t::SMSG_GUIDE,     opclient_t::SMSG_BATTLE_KICK,
    };
    /// Routed to the hub and, as well, to direct handlers.
    static inline std::set<opclient_t> bothNetList;
};

}  // namespace game
