#include "game/lobby/social/friend_panel.h"

#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/social.pb.h"

namespace game {
namespace {

constexpr int kMostUnread = 30;

}  // namespace

void FriendPanel::SocialLook(int type) {
    protocol::game::cmsg_social_look request;
    request.set_type(type);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_LOOK, request, {opclient_t::SMSG_SOCAIL_LOOK});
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
