#pragma once

#include <optional>
#include <vector>

#include "game/lobby/social/friend_request_box.h"
#include "game/lobby/social/invitation_strip.h"
#include "game/lobby/social/notice_ticker.h"
#include "game/lobby/social/private_chat_store.h"

namespace game {

/// A line of the world chat's history.
struct chat_msg {
    enum Type : int { kWorld = 1, kSystem = 2 };

    protocol::game::smsg_chat data;
    int type_id = kWorld;
};

/// Listens, from start-up to the end of the game, for what may arrive on any screen: notices, chat lines and
/// team invitations. It also holds the friend-request box.
class NoticePanel : public BEventListener, public PrivateChatStore {
public:
    static inline Ref<NoticePanel> Instance;

    void OnInit() override;

    /// Drops the pending team invitations.
    void FiniInvert() { invitations_->Clear(); }
    void RemoveInvert(const protocol::game::smsg_team_invert& invitation);
    /// Shows the pending team invitations while the hall is up, and keeps them out of sight while it is not.
    void FollowHall();

    /// Opens the friend-request box for that player.
    void InitAddPanel(uint64_t target_guid) { request_box_->Open(target_guid); }

    /// The latest world-chat and system lines since start-up, a few hundred of each, oldest first.
    const std::vector<chat_msg>& GetMsg() const { return chat_msg_; }
    /// Null unless 1 <= pos < the number of lines.
    const chat_msg* GetMsg(int pos) const;
    /// With no type, all of them.
    std::vector<chat_msg> GetMsgType(std::optional<int> type_id = {}) const;
    /// Forgets every notice and every chat line, private ones too.
    void ClearMsg();

private:
    void Tick();
    void SMSG_GONGGAO(const protocol::game::smsg_gonggao& notice);
    void SMSG_CHAT(const protocol::game::smsg_chat& pushed);
    void SMSG_SYS_INFO(const protocol::game::smsg_sys_info& pushed);
    void SMSG_SOCIAL_CHAT(const protocol::game::smsg_chat& pushed);
    void SMSG_TEAM_INVERT(const protocol::game::smsg_team_invert& invitation);
    void SMSG_TEAM_JOIN(const protocol::game::smsg_team_join& reply);
    /// Appends a line, forgetting the oldest of its kind once there are enough of that kind.
    void Keep(chat_msg line);

    std::optional<NoticeTicker> ticker_;
    std::optional<InvitationStrip> invitations_;
    std::optional<FriendRequestBox> request_box_;
    std::vector<chat_msg> chat_msg_;
};

}  // namespace game
