/*
 * Builds social messages in protobuf's text format and hands them to Push, which parses and
 * delivers them as the server's.
 */
#pragma once

#include <fmt/core.h>

#include "game/net/proto/chat.pb.h"
#include "game/net/proto/team.pb.h"
#include "tests/driver/server_push.h"

namespace test {

inline void PushInvitation(uint64_t inviter, const std::string& name, int team_type = 1) {
    // Doubled braces print as single ones. The name stands between single quotes, so a bare quote
    // in it breaks the parse and Push throws.
    Push<protocol::game::smsg_team_invert>(game::opclient_t::SMSG_TEAM_INVERT,
                                           fmt::format("player {{ guid: {} name: '{}' sex: 0 avatar: 0 "
                                                       "toukuang: 0 cup: 0 name_color: 0 }} team_type: {}",
                                                       inviter, name, team_type));
}

/// A line from "Wren", on the world's channel or the private one.
inline void PushChat(game::opclient_t channel, uint64_t sender, int type, const std::string& text) {
    // The caller's opcode picks the channel; `type` only fills a field.
    Push<protocol::game::smsg_chat>(
        channel,
        fmt::format("player_guid: {} player_name: 'Wren' sex: 1 level: 1 time: 0 type: {} text: '{}'", sender,
                    type, text));
}

}  // namespace test
