#pragma once

#include <deque>

#include "game/lobby/widgets/chat_list.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/fwd.h"
#include "game/shell/prelude.h"

namespace game {

/// The world chat over the hall: world and system lines in three tabs, world lines and paid horn
/// broadcasts sent, and received broadcasts shown one at a time.
class ChatPanel : public BEventListener {
public:
    /// Values of `wndClass`.
    enum Tab : int { kAll = 1, kChannel = 2, kSystem = 3 };

    static inline Ref<ChatPanel> Instance;

    void OnInit() override;
    void OnDestroy() override;

    /// A world line or a horn from the notice panel; nothing once the panel is gone.
    void SMSG_CHAT(const protocol::game::smsg_chat& line);
    void SMSG_SYS_INFO(const protocol::game::smsg_sys_info& info);

private:
    void Click(Object& button);
    void LoadChannel();
    void ClearInit();
    /// Each returns whether the list had been scrolled away from the newest lines, and so did not follow.
    bool NewMesssage(const protocol::game::smsg_chat& line);
    bool NewSysMessage(const protocol::game::smsg_sys_info& info);
    /// Places a new line, follows it down when the line before it was in view, and drops the oldest past the
    /// most kept; returns whether the list stood away from the newest lines.
    bool Place(Object& line, const Widget& text);
    /// Counts the line just added as unread when the list stood away from the newest lines and still stands
    /// scrolled away from it.
    void CountUnread(bool away);
    void CheckLatestMsg();
    void OnDragFinished(Object& view) override;
    void QueueHorn(const protocol::game::smsg_chat& line);
    void HornTick();
    void ShowHorn(const protocol::game::smsg_chat& line);
    void SendMessage();
    void OpenHornPanel();
    void SendHornMessage();
    void SMSG_CHAT_LABA();
    void InitLabaNum();
    void SelectExpress(Object& button);
    void OpenZone(Object& avatar);
    void SMSG_PLAYER_LOOK(const protocol::game::smsg_player_look& reply);
    void Close();

    int wndClass = kAll;
    ChatList lines_;
    std::deque<protocol::game::smsg_chat> horn_msgs_;
    float horn_time_ = 0;
    int unread_msg = 0;
    Ref<TextInput> chat_input_;
    Ref<TextInput> horn_input_;
};

}  // namespace game
