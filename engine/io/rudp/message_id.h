#pragma once

#include <cstdint>

namespace engine::io::rudp {

/// The first byte of every message of the RakNet 4 wire protocol.
enum class MessageId : std::uint8_t {
    kConnectedPing = 0,
    kConnectedPong = 3,
    kOpenConnectionRequest1 = 5,
    kOpenConnectionReply1 = 6,
    kOpenConnectionRequest2 = 7,
    kOpenConnectionReply2 = 8,
    kConnectionRequest = 9,
    kSendReceiptLoss = 15,
    kConnectionRequestAccepted = 16,
    kConnectionAttemptFailed = 17,
    kAlreadyConnected = 18,
    kNewIncomingConnection = 19,
    kNoFreeIncomingConnections = 20,
    kDisconnectionNotification = 21,
    kConnectionLost = 22,
    kConnectionBanned = 23,
    kInvalidPassword = 24,
    kIncompatibleProtocolVersion = 25,
    kIpRecentlyConnected = 26,
    kUser = 134,  ///< This and every higher value belong to the application.
};

}  // namespace engine::io::rudp
