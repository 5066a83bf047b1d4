#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/lobby/widgets/chat_list.h"
#include "game/net/proto/fwd.h"
#include "game/net/proto/records/social.pb.h"
#include "game/shell/prelude.h"
#include "game/shell/row_list.h"

namespace game {

/// The friend screen: friends and the black list, friend requests, search and suggestions, gold gifts and the
/// private chat with the chosen friend. Its static side works with no such screen open: the unread counts,
/// blocking and the list requests.
class FriendPanel : public BEventListener {
public:
    /// The two pages.
    enum Page : int { kFriendPage = 0, kBlackPage = 1 };
    /// Unread lines counted per friend, at most.
    static constexpr int kMostUnread = 30;
    /// A friend's stored lines shown when his chat opens, the newest of them.
    static constexpr std::size_t kShownLines = 30;

    static inline Ref<FriendPanel> Instance;

    void OnInit() override;
    /// `{list of kez::social_t}`: the friend list that the hall fetched. No arguments: back from a profile.
    void OnParam(const Params& param) override;
    void OnDestroy() override;

    /// Asks the server for one kind of relation: 1 requests, 2 friends, 3 the black list.
    static void SocialLook(int type);
    /// Asks the server to block a player, unless the black list is full.
    static void AddPlayerBlack(const kez::player_t& player);
    /// The server has blocked that player.
    static void AddBlack(const kez::social_t& social);
    static void RemoveBlack(uint64_t target_guid);
    /// A request has gone to that player, or they have become a friend: they are suggested no longer.
    static void RemoveSuggestion(uint64_t target_guid);
    static void SMSG_SOCIAL_ADD(const protocol::game::smsg_social_add& msg);
    static void SMSG_SOCIAL_DELETE(const protocol::game::smsg_social_delete& msg);
    static void SMSG_SOCIAL_STAT(const protocol::game::smsg_social_stat& msg);
    static void ReceiveGift(const protocol::game::smsg_social_gift_receive& msg);
    /// The red dots of the open screen.
    static void ShowTip();

    /// Counts a private line, and shows it when its chat is open.
    static void SMSG_SOCIAL_CHAT(const protocol::game::smsg_chat& line);
    /// Callers keep `self::unread_msg_num` in step; only what the cap of 30 cuts off is taken from it here.
    static void AddUnreadMsg(uint64_t guid, int n);
    static int GetUnreadNum(uint64_t guid) { return unread_list_[guid]; }
    /// Forgets a player's count and takes it off `self::unread_msg_num`.
    static void DropUnreadMsg(uint64_t guid);
    static void ClearUnreadList() { unread_list_.clear(); }
    /// The friend whose chat the friend screen has open; 0 when none is.
    static uint64_t OpenChat();

private:
    bool IsOpen() const;
    void Click(Object& button);
    void Back();
    void TeamJoin() const;

    // The lists and their pages.
    static std::vector<kez::social_t>& RankSocial(std::vector<kez::social_t>& list);
    void SelectPage(int page);
    void InitSocialList(const std::vector<kez::social_t>& list, int page);
    void FillSocialRow(Object& row, const kez::social_t& social);
    void ChoseSocial(Object& row);
    void CountOnlineNum();
    void ShowTips();
    void DelSocial(int page);
    void DelFriend();
    void ClearBlack();
    void AddSocial(const kez::social_t& social);
    void DropBlack(uint64_t target_guid);
    void DropSuggestion(uint64_t target_guid);
    void OnAddBlack(const kez::social_t& social);
    void OnSocialAdd(const protocol::game::smsg_social_add& msg);
    void OnSocialDelete(const protocol::game::smsg_social_delete& msg);
    void OnSocialStat(const protocol::game::smsg_social_stat& msg);
    void SMSG_SOCAIL_LOOK(const protocol::game::smsg_social_look& reply);
    void OpenZonePanel(Object& avatar);
    void SMSG_PLAYER_LOOK(const protocol::game::smsg_player_look& reply);
    Object* RowOf(uint64_t guid) const;

    // Gold gifts.
    void SendGift(Object& button);
    void SMSG_SOCIAL_GIFT();
    void InitGiftList();
    void CountGoldNum() const;
    void GetAllGift();
    void SMSG_SOCIAL_GIFT_GET();
    void OnReceiveGift(const protocol::game::smsg_social_gift_receive& msg);

    // The chat with the chosen friend.
    void InitExpressPanel();
    void InitChatMsg();
    static void CountUnreadNum();
    void InitChatPanel();
    void NewMesssage(const protocol::game::smsg_chat& line);
    void SendMessage();
    void SelectExpress(Object& button);
    void OnSocialChat(const protocol::game::smsg_chat& line);
    void CheckLatestMsg();
    void OnDragFinished(Object& view) override;

    // Search, suggestions and requests.
    void BeginSearch();
    void InitSearchList(int kind, const std::vector<kez::social_t>& list);
    void AddFriend(Object& button) const;
    void InitApplyList();
    void DealApply(Object& button);
    void InitApplyFlag();
    void ClosePanel();
    /// The answer to the current request has come: its row shows it.
    void AnswerShown();

    static inline std::map<uint64_t, int> unread_list_;
    static const bool kReset;

    std::vector<kez::social_t> friend_list_;
    std::vector<kez::social_t> black_list_;
    std::vector<kez::social_t> apply_list_;
    std::vector<kez::social_t> suggested_;
    int look_type_ = 0;
    int cur_page_ = -1;
    uint64_t cur_social_id_ = 0;
    Ref<Object> pre_social_;
    /// The requester whose answer awaits the server's word; 0 when none does. Other friends may be added
    /// meanwhile.
    uint64_t cur_apply_ = 0;
    /// The friend whose gift awaits the server's word. The row may show someone else by then.
    uint64_t cur_gift_guid_ = 0;
    bool black_flag = false;
    std::array<std::string, 3> state_font_;

    RowList social_rows_;
    RowList gift_rows_;
    RowList search_rows_;
    RowList tuijian_rows_;
    RowList apply_rows_;
    Ref<TextInput> chat_input_;
    Ref<TextInput> search_input_;
    ChatList chat_lines_;
    int unread_msg = 0;
};

}  // namespace game
