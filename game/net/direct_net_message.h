#pragma once

#include "engine/core/subscription.h"
#include "game/shell/handler.h"

namespace game {

/// The handlers of battle traffic, which bypasses the hub, and the lists of the opcodes that take this path.
class DirectNetMessage {
public:
    /// An opcode's first handler decides its route for the rest of the process: with `exp` it reaches the hub
    /// as well, otherwise only direct handlers.
    static engine::Subscription AddDirectNetEvent(opclient_t opcode, NetMessage handler, bool exp = false);
    /// Ends a registration before its holder goes. The route stays.
    static void RemoveDirectNetEvent(engine::Subscription& registration) { registration.Cancel(); }

    static void Deal(const s_net_message& message);

    static bool IsDirectOnly(opclient_t opcode);
    static bool IsForBoth(opclient_t opcode);
};

}  // namespace game
