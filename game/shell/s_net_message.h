#pragma once

#include <string>

#include "game/net/proto/opcodes.h"

namespace game {

// Connection events share the queue with frames, under opcodes that never travel.
inline constexpr opclient_t kConnected{-1};
inline constexpr opclient_t kClosed{-2};
inline constexpr opclient_t kConnectFailed{-3};

/// One received frame or connection event.
struct s_net_message {
    opclient_t opcode{};
    float time = 0;      ///< Seconds still to wait before delivery.
    std::string buffer;  ///< The inflated body.
};

/// "40201(SMSG_LOGIN_PLAYER)", for the log.
inline std::string Describe(opclient_t opcode) {
    return std::to_string(static_cast<int>(opcode)) + "(" + OpcodeName(opcode) + ")";
}

}  // namespace game
