#pragma once

#include <string>
#include <vector>

#include "engine/core/subscription.h"
#include "game/shell/handler.h"

namespace game {

/// The hub through which every feature meets the server and the game's own local messages. It also runs the
/// heartbeat and the reply wait that masks the screen between a request and its answer.
class Message {
public:
    /// Starts the one-second tick.
    static void Init();

    /// Handlers run in the order they were registered, until the result is dropped.
    static engine::Subscription register_net_handle(opclient_t opcode, NetMessage handler);
    static engine::Subscription register_handle(const std::string& name, LocalMessage handler);
    /// Ends a registration before its holder goes.
    static void remove_net_handle(engine::Subscription& registration) { registration.Cancel(); }
    static void remove_handle(engine::Subscription& registration) { registration.Cancel(); }

    /// Posts a local message: `add_message({.name = "team_join_msg"})`.
    static void add_message(s_message message);

    /// Masks the screen until one of `replies` or an error arrives, or `seconds` have passed. Replaces any
    /// wait.
    static void OnMask(std::vector<opclient_t> replies, const std::string& text, int seconds);
    static void EndWait();
    static void ShowTimeOut();

    // Called by the message manager.
    static void OnMessage(const s_message& message);
    static void OnNetMessage(const s_net_message& message);

private:
    static void Update();
};

}  // namespace game
