#include "game/net/proto/opcodes.h"

namespace game {

std::string OpcodeName(opclient_t opcode) {
    switch (opcode) {
#define OPCODE(name, value) \
    case opclient_t::name:  \
        return #name;
#include "game/net/proto/opcodes.inc"
#undef OPCODE
    }
    return std::to_string(static_cast<std::int32_t>(opcode));
}

}  // namespace game
