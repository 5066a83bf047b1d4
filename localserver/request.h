#pragma once

#include <cstdint>
#include <map>

#include "game/net/proto/codec.h"
#include "game/net/proto/fwd.h"
#include "localserver/refusal.h"
#include "localserver/sessions.h"

namespace localserver {

namespace pb = protocol::game;

class Services;

/// One frame from the game link. Its handler runs inside `Services::Transact`.
struct Request {
    Services& services;
    SessionId session;
    std::uint64_t guid;  ///< The signed-in player; 0 before sign-in.
    const game::Frame& frame;

    template <class Contract>
    Contract Read() const {
        try {
            Contract message = game::Decode<Contract>(frame.body);
            CheckText(message);
            return message;
        } catch (const game::DecodeError&) {
            throw Refusal("Server_bad_request");
        }
    }

    /// Logs, once per connection, text that is not UTF-8. The text itself is used as it is.
    void CheckText(const google::protobuf::Message& message) const;
    void Reply(opclient_t opcode) const;
    void Reply(opclient_t opcode, const google::protobuf::Message& message) const;
};

struct Route {
    void (*handler)(const Request&);
    bool before_sign_in = false;  ///< Whether anyone may send it.
};

using Routes = std::map<opclient_t, Route>;

}  // namespace localserver
