#include "localserver/request.h"

#include "localserver/services.h"

namespace localserver {

void Request::Reply(opclient_t opcode) const { services.sessions.Queue(session, game::BuildFrame(opcode)); }

void Request::Reply(opclient_t opcode, const google::protobuf::Message& message) const {
    services.sessions.Queue(session, game::BuildFrame(opcode, game::Encode(message)));
}

}  // namespace localserver
