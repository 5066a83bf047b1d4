#pragma once

#include <string>

#include "engine/core/subscription.h"
#include "game/shell/handler.h"

namespace game {

/// Who hears which local message and which server message. It lies below the hub, which delivers to it, so
/// that a panel's listener registers here directly.
class MessageHandlers {
public:
    /// Handlers run in the order they were registered, until the result is dropped.
    static engine::Subscription Add(const std::string& name, LocalMessage handler);
    static engine::Subscription Add(opclient_t opcode, NetMessage handler);

    static void Deliver(const s_message& message);
    static void Deliver(const s_net_message& message);
};

}  // namespace game
