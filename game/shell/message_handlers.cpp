/*
 * Keeps two tables for the whole program, one keyed by message name and one by server opcode. Add
 * files a handler and hands back its subscription; Deliver passes a message to the handlers under
 * its key.
 */
#include "game/shell/message_handlers.h"

#include "game/shell/handler_table.h"

namespace game {
namespace {

HandlerTable<std::string, s_message> local_handlers;
HandlerTable<opclient_t, s_net_message> server_handlers;

}  // namespace

engine::Subscription MessageHandlers::Add(const std::string& name, LocalMessage handler) {
    return local_handlers.Add(name, std::move(handler));
}

engine::Subscription MessageHandlers::Add(opclient_t opcode, NetMessage handler) {
    return server_handlers.Add(opcode, std::move(handler));
}

// Handlers get the whole message, not just its arguments.
void MessageHandlers::Deliver(const s_message& message) { local_handlers.Dispatch(message.name, message); }

void MessageHandlers::Deliver(const s_net_message& message) {
    server_handlers.Dispatch(message.opcode, message);
}

}  // namespace game
