#pragma once

#include <string>

namespace game {

/// The TCP link on which a battle's snapshots are uploaded. It follows the battle link, one attempt at a
/// time.
class BattleStateTcp {
public:
    /// Only remembers the endpoint.
    static void Init(const std::string& ip, int port);
    /// Does nothing once the battle has ended.
    static void Connect();

    // Called by the network manager.
    static void OnDisconnect();
    static void OnConnectFail() { Connect(); }

private:
    static inline std::string ip_;
    static inline int port_ = 0;
};

}  // namespace game
