/*
 * Asks for a greeting and sends it to another player as a friend request. Open stores the player
 * in `add_guid_`, AddFriend copies it to `asked_guid_` on sending, and the reply takes it from
 * there. The two are separate because the dialog can be opened for a second player while the first
 * request is unanswered.
 */
#include "game/lobby/social/friend_request_box.h"

#include <utility>

#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/zone_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/social.pb.h"

namespace game {

FriendRequestBox::FriendRequestBox(BEventListener& panel, Object& box)
    : box_(box), greeting_(box.Get<TextInput>("verify_input")) {
    panel.OnClick(box.Child("ok"), [this] { AddFriend(); });
    panel.OnClick(box.Child("no"), [this] { box_->SetActive(false); });
    panel.OnReply(opclient_t::SMSG_SOCIAL_APPLY, [this] { SMSG_SOCIAL_APPLY(); });
    // A refused request is over too.
    panel.OnReply(opclient_t::SMSG_ERROR, [this] { asked_guid_ = 0; });
}

void FriendRequestBox::Open(uint64_t target_guid) {
    if (self::friend_guids.size() >= static_cast<size_t>(rules::kMostFriends)) {
        return prompts::ShowDialogKey("NoticePanel_001", "NoticePanel_002");
    }
    add_guid_ = target_guid;
    greeting_->SetValue(ScriptText("NoticePanel_003"));
    box_->SetActive(true);
}

void FriendRequestBox::AddFriend() {
    // An empty greeting returns before anything changes, so the box stays open for another try.
    if (greeting_->value().empty()) return prompts::ShowNoticeKey("NoticePanel_004");
    protocol::game::cmsg_social_apply request;
    request.set_target_guid(add_guid_);
    request.set_verify(std::string(rules::Shortened(greeting_->value(), rules::kLongestGreeting)));
    asked_guid_ = add_guid_;
    GameTcp::Send(opclient_t::CMSG_SOCIAL_APPLY, request, {opclient_t::SMSG_SOCIAL_APPLY});
    box_->SetActive(false);
}

void FriendRequestBox::SMSG_SOCIAL_APPLY() {
    const uint64_t asked = std::exchange(asked_guid_, 0);
    if (asked == 0) return;
    prompts::ShowNoticeKey("NoticePanel_005");
    // Once the request has gone through, the player leaves the local black list as well as the
    // friend panel's lists of blocked and suggested players.
    self::del_social_guid(self::kBlackList, asked);
    FriendPanel::RemoveBlack(asked);
    FriendPanel::RemoveSuggestion(asked);
    ZonePanel::AddFriend();
}

}  // namespace game
