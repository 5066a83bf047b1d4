#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>

#include "game/net/proto/chat.pb.h"
#include "game/net/proto/fwd.h"

namespace game {

/// The latest private lines of each player, kept in memory only, and the signed-in account's device settings
/// about its friends. Part of NoticePanel.
class PrivateChatStore {
public:
    /// Oldest first.
    using Lines = std::deque<protocol::game::smsg_chat>;

    /// Null when nothing is stored for the player.
    const Lines* GetSocialMsg(uint64_t guid) const;
    /// The latest 30 of a player's lines are kept, and only for the players heard from last: past them, the
    /// one heard from longest ago is forgotten, unread count and all, unless his chat is open.
    void AddSocialMsg(uint64_t guid, const protocol::game::smsg_chat& line);
    /// Forgets a player's lines and stored count. The caller has taken that count off the total.
    void DelSocialMsg(uint64_t guid);
    /// No history is kept on the device.
    static void SaveSocialMsg(uint64_t /*guid*/) {}
    /// Lines are stored in order.
    static void RankSocialMsg(uint64_t /*guid*/) {}

    /// Adds a friend's stored unread count to the friend screen's.
    static void LoadSocialMsg(const kez::social_t& relation);
    static void SaveSocialList();
    /// Drops what is stored about players who were friends when the list was saved, and no longer are.
    static void CheckSocialList();

    static int GetVipNameColor(const kez::social_t& relation);
    static int GetVipNameColor(const kez::player_t& /*player*/) { return 0; }

protected:
    void ClearSocialMsg();

private:
    struct Conversation {
        Lines lines;
        std::list<uint64_t>::iterator recency;
    };

    void ForgetOldestConversations();

    std::map<uint64_t, Conversation> social_msg_;
    std::list<uint64_t> by_recency_;  ///< The players, by their last line, oldest first.
};

}  // namespace game
