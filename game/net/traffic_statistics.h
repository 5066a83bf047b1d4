#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/launch_resets.h"
#include "game/net/proto/frame.h"
#include "game/shell/s_net_message.h"

namespace game {

/// Traffic in bytes, headers included.
class BattleUtils {
public:
    /// By connection name, whether or not such a connection existed.
    static inline std::map<std::string, std::map<opclient_t, std::int64_t>> send_sockets;
    static inline std::map<opclient_t, std::int64_t> recive_sockets;
    static inline const bool kReset = engine::LaunchResets::Keep("BattleUtils", send_sockets, recive_sockets);

    static void add(const s_net_message& message) {
        recive_sockets[message.opcode] += static_cast<std::int64_t>(Packet::size + message.buffer.size());
    }
};

}  // namespace game
