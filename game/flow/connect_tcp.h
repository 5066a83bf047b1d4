#pragma once

namespace game {

/// The link to the gate, which names the game server to use. It is closed as soon as the gate has answered.
class ConnectTcp {
public:
    /// To the gate of the server description.
    static void Connect();
    static void Disconnect();

    // Called by the network manager.
    static void OnConnect();
    static void OnDisconnect();
    static void OnConnectFail();
};

}  // namespace game
