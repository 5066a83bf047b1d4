#pragma once

#include <cstdint>
#include <string>

namespace game {

/// Every opcode and error code shared by the client and its servers.
enum class opclient_t : std::int32_t {
#define OPCODE(name, value) name = (value),
#include "game/net/proto/opcodes.inc"
#undef OPCODE
};

/// The enumerator's name, or the decimal number for a value that has none.
std::string OpcodeName(opclient_t opcode);

}  // namespace game
