#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// The operation codes of `msg_battle_op`, with the integer parameters of each.
enum class e_battle_msg : std::int32_t {
    MSG_BATTLE_IN = 0,              ///< A player joins; see join_op.h.
    MSG_BATTLE_OUT = 1,             ///< The player's unit passes to the robot AI.
    MSG_BATTLE_STATE = 2,           ///< The receiver uploads its world.
    MSG_BATTLE_CODE = 3,            ///< The receiver sends its checksum.
    MSG_BATTLE_MOVE = 100,          ///< heading
    MSG_BATTLE_STOP = 101,          ///< heading
    MSG_BATTLE_PRERELEASE = 102,    ///< charge state
    MSG_BATTLE_RELEASE = 103,       ///< skill id, x, y, heading, charge frames
    MSG_BATTLE_FUHUO = 104,         ///< Revive; neither sent nor applied.
    MSG_BATTLE_TALENT = 105,        ///< talent id
    MSG_BATTLE_CHANGE_SKILL = 106,  ///< Sent but not applied.
    MSG_BATTLE_ATTACKR = 107,       ///< aim heading
    MSG_BATTLE_INSIDE_MSG = 108,    ///< quick-message id
};

/// The enumerator's name, or the decimal number for a value that has none.
std::string BattleMsgName(e_battle_msg code);
/// The enumerator's name, or nothing for a value that has none.
std::string_view KnownBattleMsgName(e_battle_msg code);

}  // namespace game
