#pragma once

#include <cstdint>
#include <map>

#include "game/net/proto/fwd.h"

namespace game {

/// The side of the friend screen that works while no such screen is open.
class FriendPanel {
public:
    /// Asks the server for one kind of relation: 1 requests, 2 friends, 3 the black list.
    static void SocialLook(int type);
    /// Asks the server to block a player, unless the black list is full.
    static void AddPlayerBlack(const kez::player_t& player);
    /// The server has blocked that player.
    static void AddBlack(const kez::social_t& social);

    /// Counts a private line as unread.
    static void SMSG_SOCIAL_CHAT(const protocol::game::smsg_chat& line);
    /// Callers keep `self::unread_msg_num` in step; only what the cap of 30 cuts off is taken from it here.
    static void AddUnreadMsg(uint64_t guid, int n);
    static int GetUnreadNum(uint64_t guid) { return unread_list_[guid]; }
    static void ClearUnreadList() { unread_list_.clear(); }

private:
    static inline std::map<uint64_t, int> unread_list_;
};

}  // namespace game
