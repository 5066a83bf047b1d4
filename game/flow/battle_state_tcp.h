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
    static void OnDisconnect() { Reopen(); }
    static void OnConnectFail() { Reopen(); }

private:
    /// Not without the battle link, or a failure heard just after leaving would be retried in the hall for
    /// ever.
    static void Reopen();

    static inline std::string ip_;
    static inline int port_ = 0;
    static const bool kReset;
};

}  // namespace game
