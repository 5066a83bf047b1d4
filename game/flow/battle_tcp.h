#pragma once

#include <string>

namespace game {

/// The reliable-UDP link that carries a battle's operations. Its coming up enters the battle state. The
/// battle itself sends through the network manager, on `kBattleLink`.
class BattleTcp {
public:
    static void Connect(const std::string& ip, int port);
    /// To the last battle server again.
    static void Connect();

    // Each closes both battle links; they differ in what the player is then told.
    static void Disconnect() { Close(CloseKind::kGameLinkLost); }
    static void Disconnect1() { Close(CloseKind::kSignedInElsewhere); }
    static void Disconnect2() { Close(CloseKind::kPlayerLeft); }
    static void Disconnect3() { Close(CloseKind::kNeverReady); }
    /// A battle under way whose link request the server never answered: the rebuild of its cleared world, or
    /// the relink after a kick.
    static void Disconnect4() { Close(CloseKind::kNeverRebuilt); }

    static bool Isconnect();
    /// True once the game has closed the battle links for a reason of its own, which the player is told on
    /// their closing; false again at the next connect.
    static bool IsClosedOnPurpose() { return self_dis_ != CloseKind::kUnrequested; }
    /// Returns to the hall.
    static void DisconnectClick();

    // Called by the network manager.
    static void OnConnect();
    static void OnDisconnect();
    static void OnConnectFail();

private:
    enum class CloseKind {
        kUnrequested,
        kGameLinkLost,
        kSignedInElsewhere,
        kPlayerLeft,
        kNeverReady,
        kNeverRebuilt
    };

    static void Close(CloseKind kind);
    static void SetKind(CloseKind kind);

    static inline CloseKind self_dis_ = CloseKind::kUnrequested;
    static inline std::string ip_;
    static inline int port_ = 0;
    static const bool kReset;
};

}  // namespace game
