/*
 * Queues a handler's replies on its session, to be sent once `Services::Transact` has committed,
 * and logs text that is not UTF-8.
 */
#include "localserver/request.h"

#include "engine/core/log.h"
#include "localserver/services.h"

namespace localserver {

void Request::CheckText(const google::protobuf::Message& message) const {
    // The order matters: `IsFirstBadText` marks the session as it answers, so it is asked only
    // after bad text is found.
    if (game::HoldsInvalidUtf8(message) && services.sessions.IsFirstBadText(session)) {
        engine::Log::Warning("connection {} sent text that is not UTF-8 in {}; more of it is not logged",
                             session, game::OpcodeName(frame.opcode));
    }
}

void Request::Reply(opclient_t opcode) const { services.sessions.Queue(session, game::BuildFrame(opcode)); }

void Request::Reply(opclient_t opcode, const google::protobuf::Message& message) const {
    services.sessions.Queue(session, game::BuildFrame(opcode, game::Encode(message)));
}

}  // namespace localserver
