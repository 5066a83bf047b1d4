#pragma once

#include <vector>

#include "game/net/message.h"
#include "game/net/proto/fwd.h"

namespace game {

/// Everything the server may say whatever screen is open. These handlers are registered at game start, so
/// they run before any panel's handler of the same opcode.
class GlobalMessages {
public:
    /// Also gives the four server links their connection events. A relaunch replaces the registrations.
    static void Init();

private:
    template <class Function>
    static void On(opclient_t opcode, Function* handler) {
        subscriptions_.push_back(Message::register_net_handle(opcode, {kForever, handler}));
    }

    // Each is defined beside its handlers.
    static void ListenForErrors();
    static void ListenForPlayerUpdates();
    static void ListenForRewards();
    static void ListenForFriends();

    static inline std::vector<Subscription> subscriptions_;
    static const bool kReset;
};

/// For handlers that cannot do without a player: throws when nobody is signed in.
kez::player_t& SignedInPlayer();

}  // namespace game
