// Friend events. Each updates the player store, then tells the social screens.
#include <algorithm>

#include "game/data/rules/progress.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/store_hooks.h"
#include "game/data/tables/config.h"
#include "game/flow/global_messages.h"
#include "game/flow/server_hooks.h"
#include "game/flow/state.h"
#include "game/net/prompts.h"
#include "game/net/proto/social.pb.h"
#include "game/shell/gui_root.h"

namespace game {
namespace {

using namespace protocol::game;

// cur_state is already ss_hall while LoadPanel still covers the scene, so both are tested.
bool IsHallShowing() { return State::cur_state == GameState::ss_hall && !GUIRoot::HasGUI("LoadPanel"); }

void Announce(const std::string& key, const std::string& name) {
    prompts::ShowNotice(Config::Format(Config::get_t_script_str(key), {name}));
}

void RefreshDots() {
    StoreHooks::show_tip();
    SocialHooks::ShowTip();
}

// Handlers call this before they change anything, so a message without the record throws and
// leaves the store alone. The returned reference points into the event.
const kez::social_t& SocialOf(const smsg_social_add& event) {
    if (!event.has_social()) throw DecodeError("the friend event names nobody");
    return event.social();
}

// Only the notice depends on the hall being visible; the store and the social screens are updated
// in any state, so a friend gained during a battle still counts.
void SMSG_SOCIAL_ADD(const smsg_social_add& event) {
    const kez::social_t& social = SocialOf(event);
    if (IsHallShowing()) Announce("Message_008", social.name());
    // The guid leaves the blacklist before it joins the friend list, so that it does not stand in
    // both.
    self::del_social_guid(self::kBlackList, social.target_guid());
    self::add_social_guid(self::kFriendList, social.target_guid());
    self::add_all_type_num(rules::kProgressFriend, 1);
    SocialHooks::AddFriendEnd(social.target_guid());
    SocialHooks::SMSG_SOCIAL_ADD(event);
    SocialHooks::SaveSocialList();
}

// Announced in any state, unlike a new friend. The guid lists in self are not changed here
// directly; the whole record goes out through AddBlack.
void SMSG_SOCIAL_BLACK(const smsg_social_add& event) {
    const kez::social_t& social = SocialOf(event);
    Announce("Message_009", social.name());
    SocialHooks::AddBlack(social);
    SocialHooks::DelSocialMsg(social.target_guid());
    SocialHooks::SMSG_SOCIAL_BLACK();
    SocialHooks::SaveSocialList();
    RefreshDots();
}

// The unread count must be read before the hooks are told to drop it. With 7 unread in total and 3
// from this friend, the total falls to 4 and AddUnreadMsg receives -3.
void ForgetFriend(uint64_t guid) {
    self::del_social_guid(self::kFriendList, guid);
    const int unread = SocialHooks::GetUnreadNum(guid);
    self::unread_msg_num -= unread;
    SocialHooks::AddUnreadMsg(guid, -unread);
    SocialHooks::DelSocialMsg(guid);
    SocialHooks::SaveSocialList();
}

// Two cases change the store: a guid on the friend list is forgotten, and one's own guid lowers
// the request count, which stops at 0. The screens are told in either case, and for other guids
// too.
void SMSG_SOCIAL_DELETE(const smsg_social_delete& event) {
    if (self::social_type(event.target_guid()) == self::kFriendList) ForgetFriend(event.target_guid());
    // One's own guid stands for a request that has been turned down.
    if (std::to_string(event.target_guid()) == self::guid) self::apply_num = std::max(0, self::apply_num - 1);
    SocialHooks::SMSG_SOCIAL_DELETE(event);
    RefreshDots();
}

void SMSG_SOCIAL_GIFT_RECEIVE(const smsg_social_gift_receive& gift) {
    self::social_gold = true;
    SocialHooks::ReceiveGift(gift);
    RefreshDots();
}

void SMSG_SOCIAL_APPLY_RECEIVE(const smsg_social_apply& requests) {
    self::apply_num = requests.num();
    RefreshDots();
}

void SMSG_SOCIAL_DATA(const smsg_social_data& summary) {
    self::apply_num = summary.apply_num();
    self::friend_guids.assign(summary.friend_guids().begin(), summary.friend_guids().end());
    self::black_guids.assign(summary.black_guids().begin(), summary.black_guids().end());
    self::social_gold = false;  // Whatever the summary says; SMSG_SOCIAL_GOLD tells of waiting gifts.
    self::unread_msg_num += summary.msg_num();
    self::reject = summary.reject();
    SocialHooks::CheckSocialList();
    RefreshDots();
}

// Outside the visible hall the event is dropped whole, so FriendPanel does not hear of it either.
void SMSG_SOCIAL_STAT(const smsg_social_stat& event) {
    if (!IsHallShowing()) return;
    // stat holds flags, so one bit is tested; a friend without it gives no notice but still
    // reaches the hook below.
    if (self::social_type(event.target_guid()) == self::kFriendList && (event.stat() & rules::kOnlineFlag)) {
        Announce("Message_010", event.name());
    }
    SocialHooks::SMSG_SOCIAL_STAT(event);
}

void SMSG_SOCIAL_GOLD(const smsg_social_gold& waiting) { self::social_gold = waiting.gold() > 0; }

}  // namespace

void GlobalMessages::ListenForFriends() {
    On(opclient_t::SMSG_SOCIAL_ADD, SMSG_SOCIAL_ADD);
    On(opclient_t::SMSG_SOCIAL_BLACK, SMSG_SOCIAL_BLACK);
    On(opclient_t::SMSG_SOCIAL_DELETE, SMSG_SOCIAL_DELETE);
    On(opclient_t::SMSG_SOCIAL_GIFT_RECEIVE, SMSG_SOCIAL_GIFT_RECEIVE);
    On(opclient_t::SMSG_SOCIAL_APPLY_RECEIVE, SMSG_SOCIAL_APPLY_RECEIVE);
    On(opclient_t::SMSG_SOCIAL_DATA, SMSG_SOCIAL_DATA);
    On(opclient_t::SMSG_SOCIAL_STAT, SMSG_SOCIAL_STAT);
    On(opclient_t::SMSG_SOCIAL_GOLD, SMSG_SOCIAL_GOLD);
}

}  // namespace game
