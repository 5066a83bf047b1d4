#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "game/data/rules/possessions.h"
#include "localserver/services.h"

namespace localserver {

/// Books one reward. A role comes back as its record (null when one of its kind is owned); token points,
/// which only the server moves, go to the balance that reaches the client with the balances.
inline std::shared_ptr<kez::role_t> Book(Services& services, Player& player, const game::Rds& reward) {
    if (reward.type == game::kRewardRole) return services.players.GrantRole(player, reward.value1);
    if (reward.type == game::kRewardResource && reward.value1 == game::kResourceTokenPoint) {
        player.record.set_qixp(player.record.qixp() + static_cast<std::uint64_t>(std::max(reward.value2, 0)));
    } else {
        game::rules::Grant(player.record, reward);
    }
    return nullptr;
}

inline void Book(Services& services, Player& player, const std::vector<game::Rds>& rewards) {
    for (const game::Rds& reward : rewards) Book(services, player, reward);
}

/// Books each reward and lists it in a reply of `Reply`'s shape (`roles` and the four parallel lists) for the
/// client to book in turn; roles travel as records.
template <class Reply>
void GrantInto(const Request& request, Player& player, const std::vector<game::Rds>& rewards, Reply& reply) {
    for (const game::Rds& reward : rewards) {
        const std::shared_ptr<kez::role_t> role = Book(request.services, player, reward);
        if (reward.type == game::kRewardRole) {
            if (role) *reply.add_roles() = *role;
            continue;
        }
        reply.add_types(reward.type);
        reply.add_value1s(reward.value1);
        reply.add_value2s(reward.value2);
        reply.add_value3s(reward.value3);
    }
}

/// The same as a whole reply: stored, sent, and followed by the balances.
template <class Reply>
void GrantAndReply(const Request& request, Player& player, const std::vector<game::Rds>& rewards,
                   opclient_t opcode) {
    Reply reply;
    GrantInto(request, player, rewards, reply);
    request.services.players.Save(player);
    request.Reply(opcode, reply);
    request.services.PushBalances(player.record);
}

}  // namespace localserver
