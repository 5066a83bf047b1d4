#pragma once

#include <vector>

#include "game/data/rules/possessions.h"
#include "localserver/services.h"

namespace localserver {

/// Books the rewards, roles included, and lists them in a reply of `Reply`'s shape (`roles` and the four
/// parallel lists) for the client to book in turn.
template <class Reply>
void GrantAndReply(const Request& request, Player& player, const std::vector<game::Rds>& rewards,
                   opclient_t opcode) {
    Reply reply;
    for (const game::Rds& reward : rewards) {
        if (reward.type == game::kRewardRole) {
            if (const auto role = request.services.players.GrantRole(player, reward.value1))
                *reply.add_roles() = *role;
            continue;
        }
        game::rules::Grant(player.record, reward);
        reply.add_types(reward.type);
        reply.add_value1s(reward.value1);
        reply.add_value2s(reward.value2);
        reply.add_value3s(reward.value3);
    }
    request.services.players.Save(player);
    request.Reply(opcode, reply);
    request.services.PushBalances(player.record);
}

}  // namespace localserver
