#include "game/net/proto/battle_msg.h"

namespace game {

std::string_view KnownBattleMsgName(e_battle_msg code) {
    using enum e_battle_msg;
    switch (code) {
        case MSG_BATTLE_IN:
            return "MSG_BATTLE_IN";
        case MSG_BATTLE_OUT:
            return "MSG_BATTLE_OUT";
        case MSG_BATTLE_STATE:
            return "MSG_BATTLE_STATE";
        case MSG_BATTLE_CODE:
            return "MSG_BATTLE_CODE";
        case MSG_BATTLE_MOVE:
            return "MSG_BATTLE_MOVE";
        case MSG_BATTLE_STOP:
            return "MSG_BATTLE_STOP";
        case MSG_BATTLE_PRERELEASE:
            return "MSG_BATTLE_PRERELEASE";
        case MSG_BATTLE_RELEASE:
            return "MSG_BATTLE_RELEASE";
        case MSG_BATTLE_FUHUO:
            return "MSG_BATTLE_FUHUO";
        case MSG_BATTLE_TALENT:
            return "MSG_BATTLE_TALENT";
        case MSG_BATTLE_CHANGE_SKILL:
            return "MSG_BATTLE_CHANGE_SKILL";
        case MSG_BATTLE_ATTACKR:
            return "MSG_BATTLE_ATTACKR";
        case MSG_BATTLE_INSIDE_MSG:
            return "MSG_BATTLE_INSIDE_MSG";
    }
    return {};
}

std::string BattleMsgName(e_battle_msg code) {
    const std::string_view known = KnownBattleMsgName(code);
    return known.empty() ? std::to_string(static_cast<std::int32_t>(code)) : std::string(known);
}

}  // namespace game
