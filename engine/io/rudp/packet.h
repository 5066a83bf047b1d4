#pragma once

#include <string>

#include "engine/io/endpoint.h"
#include "engine/io/rudp/message_id.h"

namespace engine::io::rudp {

/// A message from the application at the other end, or news about the connection to it:
///  - kConnectionRequestAccepted or kNewIncomingConnection: an outgoing or incoming connection is up;
///  - kDisconnectionNotification or kConnectionLost: one that was up has ended;
///  - kConnectionAttemptFailed or the server's reason for refusing: an outgoing one never came up.
struct Packet {
    Endpoint from;
    MessageId id{};
    std::string payload;  ///< What follows the identifier.
};

}  // namespace engine::io::rudp
