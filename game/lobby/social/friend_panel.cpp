#include "game/lobby/social/friend_panel.h"

#include <utility>

#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/net/prompts.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"

namespace game {
namespace {

constexpr int kMostUnread = 30;
constexpr size_t kMostBlocked = 50;

}  // namespace

void FriendPanel::SocialLook(int type) {
    protocol::game::cmsg_social_look request;
    request.set_type(type);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_LOOK, request, {opclient_t::SMSG_SOCAIL_LOOK});
}

void FriendPanel::AddPlayerBlack(const kez::player_t& player) {
    if (self::black_guids.size() >= kMostBlocked)
        return prompts::ShowDialogKey("FriendPanel_014", "FriendPanel_010");
    protocol::game::cmsg_social_black request;
    request.set_target_guid(player.guid());
    GameTcp::Send(opclient_t::CMSG_SOCIAL_BLACK, request, {opclient_t::SMSG_SOCIAL_BLACK});
}

void FriendPanel::AddBlack(const kez::social_t& social) {
    const uint64_t guid = social.target_guid();
    if (self::social_type(guid) == self::kFriendList)
        self::unread_msg_num -= std::exchange(unread_list_[guid], 0);
    self::del_social_guid(self::kFriendList, guid);
    self::add_social_guid(self::kBlackList, guid);
}

void FriendPanel::SMSG_SOCIAL_CHAT(const protocol::game::smsg_chat& line) {
    AddUnreadMsg(line.player_guid(), 1);
    ++self::unread_msg_num;
}

void FriendPanel::AddUnreadMsg(uint64_t guid, int n) {
    int& count = unread_list_[guid];
    count += n;
    if (count <= kMostUnread) return;
    self::unread_msg_num -= count - kMostUnread;
    count = kMostUnread;
}

}  // namespace game
